// Installing into a staging directory, and building the Debian package and unpacking it into a
// scratch root (nothing is installed on the machine).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "installed_layout.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

namespace fs = std::filesystem;

// Below /usr, as the package has it, and below /usr/local, the default prefix, where the saver's
// link and its entry still go where xscreensaver looks for them (below /usr), the link leading to
// the saver below the prefix.
TEST(Install, StagesEveryFileBelowDestdir) {
  for (const std::string prefix : {"usr", "usr/local"}) {
    SCOPED_TRACE(prefix);
    TempDir stage;
    const RunResult install =
        runProcess("/usr/bin/env", {"DESTDIR=" + stage.path().string(), PLUVARO_CMAKE, "--install",
                                    PLUVARO_BUILD_DIR, "--prefix", "/" + prefix});
    ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;
    expectInstalledLayout(stage.path(), prefix);
  }
}

// The package's control field `field`, without its trailing line end.
std::string controlField(const fs::path& package, const std::string& field) {
  RunResult shown = runProcess("/usr/bin/dpkg-deb", {"-f", package.string(), field});
  EXPECT_EQ(shown.exitStatus, 0) << shown.err;
  while (!shown.out.empty() && shown.out.back() == '\n') shown.out.pop_back();
  return shown.out;
}

TEST(Package, DebianPackageHoldsTheFilesAndDependsOnTheLinkedLibraries) {
  TempDir output;
  const RunResult built =
      runProcess(PLUVARO_CPACK,
                 {"-G", "DEB", "--config", std::string(PLUVARO_BUILD_DIR) + "/CPackConfig.cmake",
                  "-B", output.path().string()});
  ASSERT_EQ(built.exitStatus, 0) << built.out << built.err;
  fs::path package;
  for (const auto& entry : fs::directory_iterator(output.path())) {
    if (entry.path().extension() == ".deb") package = entry.path();
  }
  ASSERT_FALSE(package.empty()) << "cpack wrote no .deb:\n" << built.out;

  TempDir root;
  const RunResult unpacked =
      runProcess("/usr/bin/dpkg-deb", {"-x", package.string(), root.path().string()});
  ASSERT_EQ(unpacked.exitStatus, 0) << unpacked.err;
  expectInstalledLayout(root.path());

  EXPECT_EQ(controlField(package, "Package"), "pluvaro");
  const std::string depends = controlField(package, "Depends");
  for (const char* library :
       {"libsdl2-2.0-0", "libpng16-16", "libncursesw6", "libtinfo6", "libx11-6", "libxext6",
        "libavformat59", "libavcodec59", "libswscale6", "libavutil57", "zlib1g"}) {
    EXPECT_NE(depends.find(library), std::string::npos) << library << " missing in: " << depends;
  }
  // The fonts are compiled in: FreeType is needed to build Pluvaro, not to run it.
  EXPECT_EQ(depends.find("freetype"), std::string::npos) << depends;
  EXPECT_EQ(controlField(package, "Maintainer").find("example"), std::string::npos);

  // Debian's own checker finds no errors (and no warnings but those the package overrides).
  const RunResult checked =
      runProcess("/usr/bin/lintian", {"--no-cfg", "--fail-on", "error,warning", package.string()});
  EXPECT_EQ(checked.exitStatus, 0) << checked.out << checked.err;
  EXPECT_EQ(checked.out, "");
}

}  // namespace
}  // namespace pluvaro::testing
