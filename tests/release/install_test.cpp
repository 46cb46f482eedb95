// Installing into a staging directory, and building the Debian package and unpacking it into a
// scratch root (nothing is installed on the machine).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "installed_layout.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

namespace fs = std::filesystem;

// The files and links below `folder` (not the folders).
std::vector<std::string> filesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory() || entry.is_symlink()) files.push_back(entry.path().string());
  }
  return files;
}

// Below /usr, as the package has it, and below /usr/local, the default prefix, where the saver's
// link and its entry still go where xscreensaver looks for them (below /usr), the link leading to
// the saver below the prefix. The target uninstall removes every file and link of the install,
// those outside the prefix too, and leaves a file of the user's beside them.
TEST(Install, StagesEveryFileBelowDestdirAndUninstallRemovesThem) {
  for (const std::string prefix : {"usr", "usr/local"}) {
    SCOPED_TRACE(prefix);
    TempDir stage;
    const RunResult install =
        runProcess("/usr/bin/env", {"DESTDIR=" + stage.path().string(), PLUVARO_CMAKE, "--install",
                                    PLUVARO_BUILD_DIR, "--prefix", "/" + prefix});
    ASSERT_EQ(install.exitStatus, 0) << install.out << install.err;
    expectInstalledLayout(stage.path(), prefix);

    const fs::path kept = stage / prefix / "bin" / "kept-by-the-user";
    writeFileBytes(kept, "mine");
    const RunResult uninstall =
        runProcess("/usr/bin/env", {"DESTDIR=" + stage.path().string(), PLUVARO_CMAKE, "--build",
                                    PLUVARO_BUILD_DIR, "--target", "uninstall"});
    ASSERT_EQ(uninstall.exitStatus, 0) << uninstall.out << uninstall.err;
    EXPECT_NE(uninstall.out.find("Removing: " + (stage / prefix / "bin" / "pluvaro").string()),
              std::string::npos)
        << uninstall.out;
    EXPECT_EQ(filesBelow(stage.path()), std::vector<std::string>{kept.string()});
  }
}

// A build where Xlib is missing (Wayland alone, say) has no screen saver, and so installs and
// packages nothing of it: no link for xscreensaver leading nowhere, no entries of the saver, no
// manual page of a program that is not there.
TEST(Install, ABuildWithoutXlibInstallsNothingOfTheSaver) {
  TempDir build;
  const RunResult configured =
      runProcess(PLUVARO_CMAKE, {"-S", PLUVARO_SOURCE_DIR, "-B", build.path().string(),
                                 "-DPLUVARO_TESTS=OFF", "-DCMAKE_DISABLE_FIND_PACKAGE_X11=TRUE"});
  ASSERT_EQ(configured.exitStatus, 0) << configured.out << configured.err;
  std::vector<fs::path> scripts{build / "CPackConfig.cmake"};
  for (const auto& entry : fs::recursive_directory_iterator(build.path())) {
    if (entry.path().filename() == "cmake_install.cmake") scripts.push_back(entry.path());
  }
  for (const fs::path& script : scripts) {
    const std::string text = readFileBytes(script);
    ASSERT_FALSE(text.empty()) << script << " is missing";
    for (const char* saver : {"pluvaro-saver", "xscreensaver"}) {
      EXPECT_EQ(text.find(saver), std::string::npos) << script << " names " << saver;
    }
  }
}

// The package's control field `field`, without its trailing line end.
std::string controlField(const fs::path& package, const std::string& field) {
  RunResult shown = runProcess("/usr/bin/dpkg-deb", {"-f", package.string(), field});
  EXPECT_EQ(shown.exitStatus, 0) << shown.err;
  while (!shown.out.empty() && shown.out.back() == '\n') shown.out.pop_back();
  return shown.out;
}

// The package names of a Depends field, its versions and alternatives' bars left out.
std::set<std::string> packageNames(const std::string& depends) {
  std::set<std::string> names;
  const std::regex name(R"((?:^|[,|])\s*([a-z0-9][a-z0-9.+-]*))");
  for (std::sregex_iterator it(depends.begin(), depends.end(), name), end; it != end; ++it) {
    names.insert((*it)[1].str());
  }
  return names;
}

// The packages that the README says the package depends on: those in backquotes in the lines
// after "versions left out", up to the paragraph's end.
std::set<std::string> readmeDependencies() {
  const std::string readme = readFileBytes(fs::path(PLUVARO_SOURCE_DIR) / "README.md");
  const std::size_t start = readme.find("versions left out");
  if (start == std::string::npos) return {};
  const std::string list = readme.substr(start, readme.find("\n\n", start) - start);
  std::set<std::string> names;
  const std::regex quoted("`([^`]+)`");
  for (std::sregex_iterator it(list.begin(), list.end(), quoted), end; it != end; ++it) {
    names.insert((*it)[1].str());
  }
  return names;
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
  // The README lists the packages of the Depends field, no more and no fewer; those of the
  // sanitizers' runtimes, which a build under the sanitizers links as well, left out.
  std::set<std::string> released = packageNames(depends);
  std::erase_if(released, [](const std::string& name) {
    return name.starts_with("libasan") || name.starts_with("libubsan");
  });
  EXPECT_EQ(released, readmeDependencies()) << depends;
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
