// The settings file as bytes, checked against the program's own loading and saving of the same
// file: a host that writes the file whole must leave exactly what the settings form's save
// leaves, and show what the loading reads.
#include "config/settings_file_bytes.hpp"

#include <string>

#include "config/config_file.hpp"
#include "config_fixture.hpp"

namespace pluvaro::testing {
namespace {

class SettingsFileBytesTest : public ConfigTest {
 protected:
  // The settings the program loads from the file as it is now, record by record.
  Configuration loaded() {
    Configuration c;
    ConfigFile file;
    EXPECT_EQ(openConfigFile(file).error, ErrorCode::None);
    for (int record = 1; record <= 7; ++record) loadRecord(machine, file, c, record);
    return c;
  }
};

// Files as a user may have them: the default, empty, short, with other fourth bytes and a tail,
// and records that only an editor makes.
const std::string files[] = {
    "",
    recordFile({" 12", " 1 ", " 2 ", " 0 ", "N  ", " 1 ", "J  "}),
    recordFile({" 9 ", " 20", " 10", " .5", "jxy", " 14", "nxy"}, '|') + std::string(300, '\xAA'),
    std::string(" 13\0 5", 6),
    recordFile({"abc", "1.5", "2.5", "12.", "X  ", " 0 ", "J!?"}),
};

TEST_F(SettingsFileBytesTest, TheSettingsReadAreThoseTheProgramLoads) {
  for (const std::string& bytes : files) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    writeFile(bytes);
    const Configuration program = loaded();
    const SettingsRead read = settingsFromFileBytes(bytes);
    const Settings &s = read.settings, &p = program.settings;
    EXPECT_EQ(s.screenMode, p.screenMode);
    EXPECT_EQ(s.fieldCount, p.fieldCount);
    EXPECT_EQ(s.maxGrain, p.maxGrain);
    EXPECT_EQ(s.delayHundredths, p.delayHundredths);
    EXPECT_EQ(s.borderFlag, p.borderFlag);
    EXPECT_EQ(s.borderColour, p.borderColour);
    EXPECT_EQ(s.introFlag, p.introFlag);
    EXPECT_EQ(read.undecodable, (std::array<bool, 8>{}));
  }
}

TEST_F(SettingsFileBytesTest, ANumberBeyondItsSettingIsUndecodableAndKeepsZero) {
  const SettingsRead read =
      settingsFromFileBytes(recordFile({"9E9", " 5 ", " 2 ", " 0 ", "N  ", "9E9", "J  "}));
  EXPECT_TRUE(read.undecodable[1]);
  EXPECT_TRUE(read.undecodable[6]);
  EXPECT_FALSE(read.undecodable[2]);
  EXPECT_EQ(read.settings.screenMode, 0);
  EXPECT_EQ(read.settings.fieldCount, 5);
  EXPECT_EQ(std::string(read.text[1].data(), 3), "9E9");
}

TEST_F(SettingsFileBytesTest, TheDefaultsAreTheFileAFirstStartWrites) {
  writeDefaultSettings(machine, config);
  EXPECT_EQ(defaultSettingsFileBytes(), fileBytes());
}

TEST_F(SettingsFileBytesTest, ASavedFileHasTheBytesTheFormsSaveLeaves) {
  Configuration c;
  Settings& s = c.settings;
  s = {.screenMode = 13,
       .fieldCount = 7,
       .maxGrain = 3,
       .delayHundredths = 0.5f,
       .borderFlag = {'j', ' ', ' '},
       .borderColour = 4,
       .introFlag = {'N', 'o', '!'}};
  c.pending = {7, 3};
  for (const std::string& bytes : files) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    writeFile(bytes);
    saveSettings(machine, c);
    EXPECT_EQ(savedSettingsFileBytes(bytes, s), fileBytes());
  }
}

}  // namespace
}  // namespace pluvaro::testing
