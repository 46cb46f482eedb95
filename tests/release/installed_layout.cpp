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
  // Tests the execute bit for others alone: mode 0755 passes, 0750 fails although its owner could
  // run the file.
  EXPECT_NE(fs::status(file).permissions() & fs::perms::others_exec, fs::perms::none)
      << file << " cannot be run by every user";
}

void expectCopyOf(const fs::path& file, const fs::path& original) {
  ASSERT_TRUE(fs::is_regular_file(file)) << file << " is missing";
  EXPECT_EQ(readFileBytes(file), readFileBytes(original)) << file << " differs from " << original;
}

// `file` is `original` compressed with gzip.
void expectCompressedCopyOf(const fs::path& file, const fs::path& original) {
  ASSERT_TRUE(fs::is_regular_file(file)) << file << " is missing";
  // Unpacks to standard output, which leaves the tree unchanged, and compares contents, since the
  // compressed bytes also depend on the gzip level and header.
  const RunResult unpacked = runProcess("/bin/gzip", {"-dc", file.string()});
  EXPECT_EQ(unpacked.exitStatus, 0) << unpacked.err;
  EXPECT_EQ(unpacked.out, readFileBytes(original)) << file << " is not " << original;
}

// The screen saver and what the screen-saver systems look for.
void expectSaverLayout(const fs::path& root, const fs::path& prefix) {
  const fs::path source = PLUVARO_SOURCE_DIR;
  expectExecutable(prefix / "bin/pluvaro-saver");
  // xscreensaver finds the saver's settings and manual page by the link's name, pluvaro-saver;
  // the name of earlier versions, pluvaro, still runs the saver for entries written for them.
  const fs::path link = root / "usr/libexec/xscreensaver/pluvaro-saver";
  for (const fs::path& name : {link, root / "usr/libexec/xscreensaver/pluvaro"}) {
    ASSERT_TRUE(fs::is_symlink(name)) << name << " is not a link";
    // Relative, so that it leads to the saver in the tree as on the machine.
    EXPECT_EQ(fs::read_symlink(name),
              fs::relative(prefix / "bin/pluvaro-saver", name.parent_path()));
    EXPECT_TRUE(fs::equivalent(name, prefix / "bin/pluvaro-saver")) << name;
  }
  expectCopyOf(root / "usr/share/xscreensaver/config/pluvaro-saver.xml",
               source / "packaging/saver/pluvaro-saver.xml");
  expectCopyOf(prefix / "share/applications/screensavers/pluvaro.desktop",
               source / "packaging/saver/pluvaro-screensaver.desktop");
  expectCompressedCopyOf(prefix / "share/man/man6/pluvaro-saver.6.gz",
                         source / "man/pluvaro-saver.6");
  const RunResult help = runProcess(link.string(), {"--help"});
  EXPECT_EQ(help.exitStatus, 0) << help.err;
  EXPECT_NE(help.out.find("--window-id"), std::string::npos) << help.out;
}

}  // namespace

void expectInstalledLayout(const fs::path& root, const std::string& prefixPath) {
  const fs::path source = PLUVARO_SOURCE_DIR;
  // prefixPath must have no leading slash: joining an absolute path would drop root and check the
  // machine's own files.
  const fs::path prefix = root / prefixPath;
  expectExecutable(prefix / "bin/pluvaro");
  expectExecutable(prefix / "bin/pluvaro-sim");
  expectCompressedCopyOf(prefix / "share/man/man6/pluvaro.6.gz", source / "man/pluvaro.6");
  expectCompressedCopyOf(prefix / "share/man/man1/pluvaro-sim.1.gz", source / "man/pluvaro-sim.1");
  const RunResult changelog =
      runProcess("/bin/gzip", {"-dc", (prefix / "share/doc/pluvaro/changelog.Debian.gz").string()});
  EXPECT_EQ(changelog.exitStatus, 0) << changelog.err;
  EXPECT_TRUE(changelog.out.starts_with("pluvaro (")) << changelog.out;
  // Machine-readable, with Pluvaro's own licence and the glyphs' CC BY-SA 4.0 and its full text.
  const std::string copyright = readFileBytes(prefix / "share/doc/pluvaro/copyright");
  EXPECT_TRUE(copyright.starts_with(
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
  // The line ends around a field make it match as a whole line, not as part of a longer one.
  for (const char* part :
       {"\nLicense: Expat\n", "\nCopyright: 2015-2016 VileR\n", "\nLicense: CC-BY-SA-4.0\n",
        "Attribution-ShareAlike 4.0 International", "Section 8 -- Interpretation."}) {
    EXPECT_NE(copyright.find(part), std::string::npos) << part;
  }
  expectCopyOf(prefix / "share/applications/pluvaro.desktop", source / "packaging/pluvaro.desktop");
  expectSaverLayout(root, prefix);
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    const PalettePicture icon =
        loadShot(prefix / "share/icons/hicolor" / square / "apps/pluvaro.png");
    EXPECT_EQ(icon.width, size) << square;
    EXPECT_EQ(icon.height, size) << square;
    // More than an eighth of the picture must be lit, so a blank icon of the right size still
    // fails.
    EXPECT_GT(litPixels(icon), icon.indices.size() / 8) << square << ": the icon shows no picture";
  }

  // The installed simulator runs from where it was put.
  const RunResult help = runProcess((prefix / "bin/pluvaro-sim").string(), {"--help"});
  EXPECT_EQ(help.exitStatus, 0) << help.err;
  EXPECT_NE(help.out.find("--shot"), std::string::npos) << help.out;
}

}  // namespace pluvaro::testing
