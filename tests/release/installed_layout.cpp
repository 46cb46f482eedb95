#include "installed_layout.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/shots.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

namespace fs = std::filesystem;

void expectExecutable(const fs::path& file) {
  ASSERT_TRUE(fs::is_regular_file(file)) << file << " is missing";
  EXPECT_NE(fs::status(file).permissions() & fs::perms::others_exec, fs::perms::none)
      << file << " cannot be run by every user";
}

void expectCopyOf(const fs::path& file, const fs::path& original) {
  ASSERT_TRUE(fs::is_regular_file(file)) << file << " is missing";
  EXPECT_EQ(readFileBytes(file), readFileBytes(original)) << file << " differs from " << original;
}

}  // namespace

void expectInstalledLayout(const fs::path& prefix) {
  const fs::path source = PLUVARO_SOURCE_DIR;
  expectExecutable(prefix / "bin/pluvaro");
  expectExecutable(prefix / "bin/pluvaro-sim");
  expectCopyOf(prefix / "share/man/man6/pluvaro.6", source / "man/pluvaro.6");
  expectCopyOf(prefix / "share/man/man1/pluvaro-sim.1", source / "man/pluvaro-sim.1");
  expectCopyOf(prefix / "share/applications/pluvaro.desktop", source / "packaging/pluvaro.desktop");
  for (int size : {64, 128, 256}) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    const PalettePicture icon =
        loadShot(prefix / "share/icons/hicolor" / square / "apps/pluvaro.png");
    EXPECT_EQ(icon.width, size) << square;
    EXPECT_EQ(icon.height, size) << square;
    EXPECT_GT(litPixels(icon), icon.indices.size() / 8) << square << ": the icon shows no picture";
  }

  // The installed simulator runs from where it was put.
  const RunResult help = runProcess((prefix / "bin/pluvaro-sim").string(), {"--help"});
  EXPECT_EQ(help.exitStatus, 0) << help.err;
  EXPECT_NE(help.out.find("--shot"), std::string::npos) << help.out;
}

}  // namespace pluvaro::testing
