// What Windows reads from the Windows build's programs without running them: the screen saver's
// name in the Screen Saver Settings list (string 1), the version information of the file's
// Properties and of the task manager, the manifest (DPI awareness, the Windows versions, the
// common controls, no elevation), and no symbols left in the release build; the screen saver's
// settings dialog in the system's message font; the installer's DPI awareness.
#include <gtest/gtest.h>

#include "pe_resources.hpp"
#include "wine_desktop.hpp"

namespace pluvaro::testing {
namespace {

struct Program {
  const char* path;
  const char* filename;
  const char* description;
};

constexpr Program programs[] = {
    {"apps/windows/pluvaro.exe", "pluvaro.exe", "Pluvaro"},
    {"apps/windows/pluvaro.scr", "pluvaro.scr", "Pluvaro screen saver"},
    {"apps/windows/pluvaro-sim.exe", "pluvaro-sim.exe", "Pluvaro simulator"},
};

PeFile readProgram(const Program& program) {
  std::optional<PeFile> pe = PeFile::read(windowsBuildFile(program.path));
  if (!pe) throw std::runtime_error(std::string(program.path) + " is no 64-bit PE file");
  return *pe;
}

TEST(WindowsResources, TheScreenSaverIsListedAsPluvaro) {
  EXPECT_EQ(readProgram(programs[1]).string(1), "Pluvaro");
  EXPECT_EQ(readProgram(programs[0]).string(1), std::nullopt);
}

TEST(WindowsResources, EveryProgramCarriesItsVersionInformation) {
  for (const Program& program : programs) {
    SCOPED_TRACE(program.path);
    const std::optional<std::string> resource =
        readProgram(program).resource(PeFile::versionType, 1);
    ASSERT_TRUE(resource);
    const std::map<std::string, std::string> strings = versionStrings(*resource);
    const std::map<std::string, std::string> expected = {
        {"ProductName", "Pluvaro"},
        {"FileDescription", program.description},
        {"FileVersion", PLUVARO_VERSION},
        {"ProductVersion", PLUVARO_VERSION},
        {"FixedFileVersion", PLUVARO_VERSION ".0"},
        {"FixedProductVersion", PLUVARO_VERSION ".0"},
        {"OriginalFilename", program.filename},
        {"LegalCopyright", "Copyright (c) 2026 The Pluvaro developers"},
    };
    for (const auto& [name, value] : expected) {
      const auto found = strings.find(name);
      EXPECT_TRUE(found != strings.end() && found->second == value)
          << name << " is " << (found == strings.end() ? "missing" : found->second);
    }
  }
}

TEST(WindowsResources, EveryProgramHasTheManifestAndNoSymbols) {
  const char* wanted[] = {
      // per monitor, version 2 first, with the older forms for the Windows before it
      "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
      "PerMonitorV2, PerMonitor</dpiAwareness>",
      "<dpiAware "
      "xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>",
      // Windows 7, 8, 8.1, 10 and 11
      "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",
      "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",
      "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",
      "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
      "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
      "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
  };
  for (const Program& program : programs) {
    SCOPED_TRACE(program.path);
    const PeFile pe = readProgram(program);
    EXPECT_FALSE(pe.hasSymbols());
    const std::optional<std::string> manifest = pe.resource(PeFile::manifestType, 1);
    ASSERT_TRUE(manifest);
    // The manifest as one line: its elements may wrap anywhere between attributes.
    std::string oneLine;
    for (const char c : *manifest) {
      if (c == '\n') continue;
      if (c == ' ' && !oneLine.empty() && oneLine.back() == ' ') continue;
      oneLine += c;
    }
    for (const char* text : wanted) EXPECT_NE(oneLine.find(text), std::string::npos) << text;
  }
}

// The little-endian 16-bit units from `at` up to the next 0, as UTF-8 (ASCII and U+2014); `at`
// moves past the 0.
std::string dialogText(const std::string& bytes, std::size_t& at) {
  std::string text;
  for (; at + 1 < bytes.size(); at += 2) {
    const unsigned unit = static_cast<unsigned char>(bytes[at]) |
                          static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    if (unit == 0) break;
    text += unit == 0x2014 ? std::string("\xE2\x80\x94") : std::string(1, static_cast<char>(unit));
  }
  at += 2;
  return text;
}

// A menu or class of a dialog template: 0, 0xFFFF and a number, or a name.
void skipNameOrNumber(const std::string& bytes, std::size_t& at) {
  const auto first = static_cast<unsigned char>(bytes.at(at));
  const auto second = static_cast<unsigned char>(bytes.at(at + 1));
  if (first == 0 && second == 0) {
    at += 2;
  } else if (first == 0xFF && second == 0xFF) {
    at += 4;
  } else {
    dialogText(bytes, at);
  }
}

TEST(WindowsResources, TheSaversSettingsDialogIsInTheSystemsMessageFont) {
  constexpr std::uint16_t dialogType = 5, settingsDialog = 100;
  EXPECT_FALSE(readProgram(programs[0]).resource(dialogType, settingsDialog));
  const std::optional<std::string> dialog =
      readProgram(programs[1]).resource(dialogType, settingsDialog);
  ASSERT_TRUE(dialog);
  // An extended template (version 1, signature 0xFFFF), its style at byte 12 and its menu after
  // the item count and the place.
  ASSERT_GT(dialog->size(), 26u);
  ASSERT_EQ(dialog->substr(0, 4), std::string("\x01\x00\xFF\xFF", 4));
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>((*dialog)[at]); };
  const std::uint32_t style = byte(12) | byte(13) << 8 | byte(14) << 16 | byte(15) << 24;
  constexpr std::uint32_t shellFont = 0x48, modalFrame = 0x80, centred = 0x800;
  EXPECT_EQ(style & (shellFont | modalFrame | centred), shellFont | modalFrame | centred);
  std::size_t at = 26;
  skipNameOrNumber(*dialog, at);
  skipNameOrNumber(*dialog, at);
  EXPECT_EQ(dialogText(*dialog, at), "Pluvaro \xE2\x80\x94 Instellingen");
  at += 6;  // the font's size, weight, italic and character set
  EXPECT_EQ(dialogText(*dialog, at), "MS Shell Dlg 2");
}

TEST(WindowsResources, TheInstallerIsDpiAware) {
  const std::optional<PeFile> installer = PeFile::read(windowsBuildFile("pluvaro-1.0.0-setup.exe"));
  ASSERT_TRUE(installer);
  const std::optional<std::string> manifest = installer->resource(PeFile::manifestType, 1);
  ASSERT_TRUE(manifest);
  EXPECT_NE(manifest->find("WindowsSettings\">true</dpiAware>"), std::string::npos) << *manifest;
}

}  // namespace
}  // namespace pluvaro::testing
