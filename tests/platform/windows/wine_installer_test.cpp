// The installer under wine: /S installs the programs where Windows looks for them (the screen
// saver in System32, the window in Program Files with a Start-menu entry for all users) with a
// complete uninstall entry and no settings of the installing user; the installed saver runs, and
// the uninstaller, also silent, leaves the prefix as it found it but for each user's settings,
// and takes Pluvaro away as the user's screen saver. The portable zip holds the same programs
// and a readme.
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
constexpr const char* desktopKey = "HKCU\\Control Panel\\Desktop";

// What a shell link (.lnk) starts: its target's path and its working folder.
struct Shortcut {
  std::string target, workingFolder;
};

std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    const std::size_t place = at + static_cast<std::size_t>(i);
    value = value << 8 | (place < bytes.size() ? static_cast<unsigned char>(bytes[place]) : 0U);
  }
  return value;
}

Shortcut readShortcut(const std::string& bytes) {
  constexpr std::uint32_t hasIdList = 0x1, hasLinkInfo = 0x2, isUnicode = 0x80;
  const std::uint32_t flags = littleEndian(bytes, 0x14, 4);
  std::size_t at = 0x4C;  // after the header
  if ((flags & hasIdList) != 0) at += 2 + littleEndian(bytes, at, 2);
  Shortcut shortcut;
  if ((flags & hasLinkInfo) != 0) {
    const std::size_t basePath = at + littleEndian(bytes, at + 16, 4);
    shortcut.target = bytes.substr(basePath, bytes.find('\0', basePath) - basePath);
    at += littleEndian(bytes, at, 4);
  }
  // Then the strings that the flags 0x4 to 0x40 announce, in their order: the description, the
  // relative path, the working folder, the arguments and the icon's place.
  for (std::uint32_t flag = 0x4; flag <= 0x40; flag <<= 1) {
    if ((flags & flag) == 0) continue;
    const std::size_t count = littleEndian(bytes, at, 2);
    const std::size_t unit = (flags & isUnicode) != 0 ? 2 : 1;
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      text += static_cast<char>(littleEndian(bytes, at + 2 + unit * i, static_cast<int>(unit)));
    }
    // Wine counts the string's terminating zero too.
    while (!text.empty() && text.back() == '\0') text.pop_back();
    if (flag == 0x10) shortcut.workingFolder = text;
    at += 2 + unit * count;
  }
  return shortcut;
}

// The size of the installed files in KiB, which the uninstall entry should give.
std::uintmax_t installedKibibytes(const std::filesystem::path& programs,
                                  const std::filesystem::path& saver) {
  std::uintmax_t bytes = std::filesystem::file_size(saver);
  for (const auto& file : std::filesystem::directory_iterator(programs)) bytes += file.file_size();
  return bytes / 1024;
}

TEST(WineInstaller, InstallsForAllUsersAndTheUninstallerLeavesOnlyTheUsersSettings) {
  WineDesktop desktop;
  TempDir scratch;
  // A user who has not run Pluvaro yet, whatever the tests before this one left in the prefix.
  std::filesystem::remove_all(desktop.appData() / "Pluvaro");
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
  // The Start-menu entry of all users, which starts the window in its own folder (where it
  // finds each user's settings itself); no settings of the installing user.
  const std::filesystem::path link = desktop.driveC() / "ProgramData" / "Microsoft" / "Windows" /
                                     "Start Menu" / "Programs" / "Pluvaro.lnk";
  ASSERT_TRUE(std::filesystem::is_regular_file(link));
  const Shortcut shortcut = readShortcut(readFileBytes(link));
  EXPECT_EQ(shortcut.target, "C:\\Program Files\\Pluvaro\\pluvaro.exe");
  EXPECT_EQ(shortcut.workingFolder, "C:\\Program Files\\Pluvaro");
  EXPECT_FALSE(std::filesystem::exists(desktop.appData() / "Microsoft" / "Windows" / "Start Menu" /
                                       "Programs" / "Pluvaro.lnk"));
  EXPECT_FALSE(std::filesystem::exists(desktop.appData() / "Pluvaro"));

  const std::vector<std::pair<std::string, std::string>> entry = {
      {"DisplayName", "Pluvaro"},
      {"DisplayVersion", "1.0.0"},
      {"Publisher", "The Pluvaro developers"},
      {"DisplayIcon", "\"C:\\Program Files\\Pluvaro\\pluvaro.exe\",0"},
      {"InstallLocation", "C:\\Program Files\\Pluvaro"},
      {"UninstallString", "\"C:\\Program Files\\Pluvaro\\uninstall.exe\""},
      {"QuietUninstallString", "\"C:\\Program Files\\Pluvaro\\uninstall.exe\" /S"},
      {"NoModify", "0x1"},
      {"NoRepair", "0x1"},
  };
  for (const auto& [name, value] : entry) {
    EXPECT_EQ(desktop.registryValue(uninstallKey, name), value) << name;
  }
  const std::optional<std::string> size = desktop.registryValue(uninstallKey, "EstimatedSize");
  ASSERT_TRUE(size && size->starts_with("0x")) << size.value_or("no EstimatedSize");
  const std::uintmax_t kibibytes = installedKibibytes(programs, saver);
  EXPECT_LE(std::stoull(*size, nullptr, 16), kibibytes + 8) << "installed: " << kibibytes;
  EXPECT_GE(std::stoull(*size, nullptr, 16) + 8, kibibytes) << "installed: " << kibibytes;

  // The saver as the dialog starts it, from System32, with the name it finds there; it makes the
  // user's settings on its first run.
  const std::unique_ptr<ChildProcess> running = desktop.start(
      "C:\\windows\\system32\\pluvaro.scr", {"/s"}, scratch.path(), scratch / "saver.log");
  ASSERT_TRUE(desktop.findWindow("Pluvaro")) << readFileBytes(scratch / "saver.log");
  desktop.display().run({"xdotool", "key", "space"});
  EXPECT_EQ(running->waitFor(10s), 0);
  const std::filesystem::path settings = desktop.appData() / "Pluvaro" / "pluvaro.cfg";
  EXPECT_TRUE(std::filesystem::is_regular_file(settings));

  // Chosen as the user's screen saver, as the dialog writes it (in any case).
  ASSERT_EQ(desktop.run("reg",
                        {"add", desktopKey, "/v", "SCRNSAVE.EXE", "/d",
                         "C:\\WINDOWS\\system32\\PLUVARO.SCR", "/f"},
                        scratch.path()),
            0);
  ASSERT_EQ(desktop.run(programs / "uninstall.exe", {"/S"}, scratch.path()), 0);
  desktop.waitForAllPrograms();
  EXPECT_EQ(desktop.run("reg", {"query", uninstallKey}, scratch.path()), 1);
  EXPECT_EQ(desktop.registryValue(desktopKey, "SCRNSAVE.EXE"), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_regular_file(settings)) << "the user's settings went";
  std::filesystem::remove_all(desktop.appData() / "Pluvaro");
  const std::set<std::string> after = filesOfDriveC(desktop);
  for (const std::string& file : after) EXPECT_TRUE(before.contains(file)) << "left: " << file;
  for (const std::string& file : before) EXPECT_TRUE(after.contains(file)) << "gone: " << file;
}

TEST(WineInstaller, TheUninstallerKeepsAnotherScreenSaverOfTheUser) {
  WineDesktop desktop;
  TempDir scratch;
  ASSERT_EQ(desktop.run(windowsBuildFile("pluvaro-1.0.0-setup.exe"), {"/S"}, scratch.path()), 0);
  desktop.waitForAllPrograms();
  const std::string other = "C:\\windows\\system32\\ribbons.scr";
  ASSERT_EQ(desktop.run("reg", {"add", desktopKey, "/v", "SCRNSAVE.EXE", "/d", other, "/f"},
                        scratch.path()),
            0);
  ASSERT_EQ(desktop.run(desktop.driveC() / "Program Files" / "Pluvaro" / "uninstall.exe", {"/S"},
                        scratch.path()),
            0);
  desktop.waitForAllPrograms();
  EXPECT_EQ(desktop.registryValue(desktopKey, "SCRNSAVE.EXE"), other);
  EXPECT_EQ(desktop.run("reg", {"delete", desktopKey, "/v", "SCRNSAVE.EXE", "/f"}, scratch.path()),
            0);
}

TEST(WineInstaller, ThePortableZipHoldsTheProgramsTheirLicencesAndAReadme) {
  const std::string listing =
      outputOf({"zip", "-sf", windowsBuildFile("pluvaro-1.0.0-windows.zip").string()}, {});
  for (const char* file : {"pluvaro.exe", "pluvaro.scr", "pluvaro-sim.exe", "LICENSE.txt",
                           "LICENSE-fonts.txt", "LICENSE-runtime.txt", "README.txt"}) {
    EXPECT_NE(listing.find(std::string("  ") + file + "\n"), std::string::npos) << listing;
  }
}

}  // namespace
}  // namespace pluvaro::testing
