// The installer under wine: /S installs the programs where Windows looks for them (the screen
// saver in System32, the window in Program Files with a Start-menu entry), the installed saver
// runs, and the uninstaller, also silent, leaves the prefix as it found it. The portable zip
// holds the same programs.
#include <gtest/gtest.h>

#include <set>

#include "wine_desktop.hpp"

namespace pluvaro::testing {
namespace {

using namespace std::chrono_literals;

// Every file and folder of C:\ but the users' Temp folders, where the uninstaller leaves the
// copy of itself that it ran from, for Windows to remove at the next start.
std::set<std::string> filesOfDriveC(const WineDesktop& desktop) {
  std::set<std::string> files;
  const std::filesystem::path root = desktop.driveC();
  for (auto it = std::filesystem::recursive_directory_iterator(root);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    const std::string relative = it->path().lexically_relative(root).generic_string();
    if (it->path().filename() == "Temp" && relative.starts_with("users/")) {
      it.disable_recursion_pending();
      continue;
    }
    files.insert(relative);
  }
  return files;
}

constexpr const char* uninstallKey =
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pluvaro";

TEST(WineInstaller, InstallsWhereWindowsLooksAndTheUninstallerLeavesNothing) {
  WineDesktop desktop;
  TempDir scratch;
  const std::set<std::string> before = filesOfDriveC(desktop);
  ASSERT_EQ(desktop.run(windowsBuildFile("pluvaro-1.0.0-setup.exe"), {"/S"}, scratch.path()), 0);
  desktop.waitForAllPrograms();

  const std::filesystem::path programs = desktop.driveC() / "Program Files" / "Pluvaro";
  for (const char* file : {"pluvaro.exe", "pluvaro-sim.exe", "LICENSE.txt", "LICENSE-fonts.txt",
                           "LICENSE-runtime.txt", "uninstall.exe"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(programs / file)) << file;
  }
  const std::filesystem::path saver = desktop.driveC() / "windows" / "system32" / "pluvaro.scr";
  EXPECT_TRUE(std::filesystem::is_regular_file(saver));
  EXPECT_TRUE(std::filesystem::is_regular_file(desktop.appData() / "Microsoft" / "Windows" /
                                               "Start Menu" / "Programs" / "Pluvaro.lnk"));
  EXPECT_TRUE(std::filesystem::is_directory(desktop.appData() / "Pluvaro"));
  EXPECT_EQ(desktop.run("reg", {"query", uninstallKey}, scratch.path()), 0);

  // The saver as the dialog starts it, from System32, with the name it finds there.
  const std::unique_ptr<ChildProcess> running = desktop.start(
      "C:\\windows\\system32\\pluvaro.scr", {"/s"}, scratch.path(), scratch / "saver.log");
  ASSERT_TRUE(desktop.findWindow("Pluvaro")) << readFileBytes(scratch / "saver.log");
  desktop.display().run({"xdotool", "key", "space"});
  EXPECT_EQ(running->waitFor(10s), 0);
  std::filesystem::remove_all(desktop.appData() / "Pluvaro");

  ASSERT_EQ(desktop.run(programs / "uninstall.exe", {"/S"}, scratch.path()), 0);
  desktop.waitForAllPrograms();
  EXPECT_EQ(desktop.run("reg", {"query", uninstallKey}, scratch.path()), 1);
  const std::set<std::string> after = filesOfDriveC(desktop);
  for (const std::string& file : after) EXPECT_TRUE(before.contains(file)) << "left: " << file;
  for (const std::string& file : before) EXPECT_TRUE(after.contains(file)) << "gone: " << file;
}

TEST(WineInstaller, ThePortableZipHoldsTheProgramsAndTheirLicences) {
  const std::string listing =
      outputOf({"zip", "-sf", windowsBuildFile("pluvaro-1.0.0-windows.zip").string()}, {});
  for (const char* file : {"pluvaro.exe", "pluvaro.scr", "pluvaro-sim.exe", "LICENSE.txt",
                           "LICENSE-fonts.txt", "LICENSE-runtime.txt"}) {
    EXPECT_NE(listing.find(std::string("  ") + file + "\n"), std::string::npos) << listing;
  }
}

}  // namespace
}  // namespace pluvaro::testing
