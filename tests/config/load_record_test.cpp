/*
 * Writes known bytes to the configuration file, loads records from it with loadRecord, and
 * compares the settings, the kept text and the failure codes. A load reads three characters and
 * then decodes them, and either stage can fail on its own. Under firstFailureCode the first
 * failure ends the load; under DefaultsTrap the trap writes the default file and the test goes on,
 * so what a later record gives depends on the order of loading.
 */
#include <cstring>
#include <string>

#include "config/config_file.hpp"
#include "config_fixture.hpp"
#include "defaults_trap.hpp"

namespace pluvaro::testing {
namespace {

std::string bytes(const FlagText& text) {
  return std::string(text.data(), text.size());
}

class LoadRecordTest : public ConfigTest {
 protected:
  // Loads `record` from a file whose record `record` holds `text` and every other one "___";
  // gives the code of the failure handed to the trap, 0 when there was none.
  int load(int record, const std::string& text) {
    std::array<std::string, 7> texts;
    // This filler matches none of the tested texts, so reading from a wrong offset would show.
    texts.fill("___");
    texts[static_cast<std::size_t>(record - 1)] = text;
    writeFile(recordFile(texts));
    ConfigFile file;
    EXPECT_EQ(openConfigFile(file).error, ErrorCode::None);
    return firstFailureCode([&] { loadRecord(machine, file, config, record); });
  }

  // Loads the records in the order of the start-up.
  void loadAll(ConfigFile& file) {
    for (int record : {6, 7, 1, 2, 3, 4, 5}) loadRecord(machine, file, config, record);
  }
};

// Inner spaces are skipped ("1 2" gives 12), reading ends where the number does ("7J " gives 7),
// and text without a number gives 0 and no failure. &H marks hexadecimal and & alone octal, so &17
// is 1 * 8 + 7 = 15. 9E4 is 90000, above the 16-bit limit of 32767, so it fails with code 6 and
// the 77 set beforehand stays.
TEST_F(LoadRecordTest, IntegerRecordsAreReadAsNumbersRoundedHalvesToEven) {
  const struct {
    std::string text;
    int failure;
    std::int16_t value;
  } cases[] = {
      {" 12", 0, 12},         {"1.5", 0, 2},
      {"2.5", 0, 2},          {"xyz", 0, 0},
      {"-3 ", 0, -3},         {"1 2", 0, 12},
      {"7J ", 0, 7},          {"&HF", 0, 15},
      {"&17", 0, 15},         {std::string(3, '\0'), 0, 0},
      {"\xff\x80\x01", 0, 0}, {"9E4", 6, 77},
      {"9E9", 6, 77},         {"-9E", 0, -9},
      {".5%", 13, 77},
  };
  for (int record : {1, 2, 3, 6}) {
    for (const auto& c : cases) {
      Settings& s = config.settings;
      std::int16_t* setting = record == 1   ? &s.screenMode
                              : record == 2 ? &s.fieldCount
                              : record == 3 ? &s.maxGrain
                                            : &s.borderColour;
      *setting = 77;
      EXPECT_EQ(load(record, c.text), c.failure) << "record " << record << ": " << c.text;
      EXPECT_EQ(*setting, c.value) << "record " << record << ": " << c.text;
      // The text is kept even when its conversion fails. recordText is indexed by the record
      // number itself, with no minus one.
      EXPECT_EQ(
          std::memcmp(config.recordText[static_cast<std::size_t>(record)].data(), c.text.data(), 3),
          0);
    }
  }
}

// 9E9 overflows an integer record but fits a single, so here it loads. The 42 that remains after
// .5% shows that a failed conversion stores nothing.
TEST_F(LoadRecordTest, TheDelayKeepsItsFraction) {
  const struct {
    std::string text;
    int failure;
    float value;
  } cases[] = {{" .5", 0, 0.5f}, {" 12", 0, 12.0f}, {"9.7", 0, 9.7f},
               {"9E9", 0, 9e9f}, {"xyz", 0, 0.0f},  {".5%", 13, 42.0f}};
  for (const auto& c : cases) {
    config.settings.delayHundredths = 42.0f;
    EXPECT_EQ(load(4, c.text), c.failure) << c.text;
    EXPECT_EQ(config.settings.delayHundredths, c.value) << c.text;
  }
}

TEST_F(LoadRecordTest, TheBorderFlagKeepsOnlyItsFirstCharacter) {
  const struct {
    std::string text, flag;
  } cases[] = {{"Jxy", "J  "},
               {"jNN", "j  "},
               {"N  ", "N  "},
               {std::string("\0ab", 3), std::string("\0  ", 3)}};
  // Whatever follows the first character becomes spaces, and a zero byte counts as a first
  // character too.
  for (const auto& c : cases) {
    EXPECT_EQ(load(5, c.text), 0);
    EXPECT_EQ(bytes(config.settings.borderFlag), c.flag);
  }
}

TEST_F(LoadRecordTest, TheIntroFlagKeepsAllThreeCharacters) {
  for (const std::string text : {"Jxy", "n\xff\x01", "   "}) {
    EXPECT_EQ(load(7, text), 0);
    EXPECT_EQ(bytes(config.settings.introFlag), text);
  }
}

// Reading past the end is no failure: missing characters count as zeroes, which decode to 0 in a
// number and to off in a flag.
TEST_F(LoadRecordTest, AnEmptyFileGivesZeroesAndBothFlagsOffAndStaysEmpty) {
  writeFile("");
  config.settings.delayHundredths = 3.0f;
  ConfigFile file;
  ASSERT_EQ(openConfigFile(file).error, ErrorCode::None);
  EXPECT_EQ(firstFailureCode([&] { loadAll(file); }), 0);
  closeConfigFile(file);
  const Settings& s = config.settings;
  EXPECT_EQ(s.screenMode, 0);
  EXPECT_EQ(s.fieldCount, 0);
  EXPECT_EQ(s.maxGrain, 0);
  EXPECT_EQ(s.delayHundredths, 0.0f);
  EXPECT_EQ(s.borderColour, 0);
  EXPECT_FALSE(flagIsOn(s.borderFlag));
  EXPECT_FALSE(flagIsOn(s.introFlag));
  EXPECT_EQ(fileBytes(), "");
}

// Record 1 is bytes 0 to 2, " 7 ", and the X is a gap byte. Record 2 has only its first character,
// and "1" followed by two zeroes still reads as 1.
TEST_F(LoadRecordTest, AShortFileReadsAsIfFilledWithZeroes) {
  writeFile(" 7 X1");
  ConfigFile file;
  ASSERT_EQ(openConfigFile(file).error, ErrorCode::None);
  EXPECT_EQ(firstFailureCode([&] { loadAll(file); }), 0);
  EXPECT_EQ(config.settings.screenMode, 7);
  EXPECT_EQ(config.settings.fieldCount, 1);
  EXPECT_EQ(config.settings.maxGrain, 0);
  EXPECT_EQ(bytes(config.settings.introFlag), std::string(3, '\0'));
  EXPECT_EQ(fileBytes(), " 7 X1");
}

TEST_F(LoadRecordTest, AFailedReadLeavesTheTextAndTheDecodeRunsOnIt) {
  ConfigFile notOpen;
  config.recordText[2] = {' ', '9', ' '};
  config.settings.borderFlag = {'j', 'a', '!'};
  EXPECT_EQ(firstFailureCode([&] { loadRecord(machine, notOpen, config, 2); }), 52);
  // Under IgnoreErrors the load goes on with the decode.
  loadRecord(machine, notOpen, config, 2);
  // Record 5 has its text in borderFlag itself: the failed read leaves "ja!" there, and the cut to
  // one character still runs.
  loadRecord(machine, notOpen, config, 5);
  EXPECT_EQ(config.settings.fieldCount, 9);
  EXPECT_EQ(bytes(config.settings.borderFlag), "j  ");
}

TEST_F(LoadRecordTest, AMissingFileIsCreatedWithTheDefaultsAndReadBack) {
  DefaultsTrap trap(machine, config);
  // The fresh directory has no file, so the probe fails and the trap writes the defaults, which
  // the open below then finds.
  machine.check(probeConfigFile());
  EXPECT_EQ(trap.taken, 1);
  ConfigFile file;
  machine.check(openConfigFile(file));
  loadAll(file);
  closeConfigFile(file);
  EXPECT_EQ(trap.taken, 1);
  const Settings& s = config.settings;
  EXPECT_EQ(s.screenMode, 12);
  EXPECT_EQ(s.fieldCount, 1);
  EXPECT_EQ(s.maxGrain, 2);
  EXPECT_EQ(s.delayHundredths, 0.0f);
  EXPECT_EQ(bytes(s.borderFlag), "N  ");
  EXPECT_EQ(s.borderColour, 1);
  EXPECT_EQ(bytes(s.introFlag), "J  ");
}

TEST_F(LoadRecordTest, AnOverflowInRecordSixWritesTheDefaultsAndKeepsTheBorderColour) {
  writeFile(recordFile({" 9 ", " 5 ", " 3 ", " 7 ", "J  ", "9E9", "N  "}, '#') + "tail");
  DefaultsTrap trap(machine, config);
  ConfigFile file;
  machine.check(openConfigFile(file));
  // The overflow comes after the read, and the load does not decode again once the trap has
  // returned: borderColour stays at its initial 0 although the file now holds " 1 ".
  loadRecord(machine, file, config, 6);
  EXPECT_EQ(trap.taken, 1);
  // This record was "N  " when the file was opened; the J comes from the defaults just written,
  // seen through the same open file.
  loadRecord(machine, file, config, 7);
  machine.trap.inForce = ErrorTrap::IgnoreErrors;
  for (int record : {1, 2, 3, 4, 5}) loadRecord(machine, file, config, record);
  closeConfigFile(file);
  const Settings& s = config.settings;
  EXPECT_EQ(s.borderColour, 0);
  EXPECT_TRUE(flagIsOn(s.introFlag));
  EXPECT_EQ(s.screenMode, 12);
  EXPECT_EQ(s.fieldCount, 1);
  EXPECT_EQ(s.maxGrain, 2);
  EXPECT_FALSE(flagIsOn(s.borderFlag));
  // The defaults went over the records only: the gaps and the tail are as they were.
  EXPECT_EQ(fileBytes(),
            recordFile({" 12", " 1 ", " 2 ", " 0 ", "N  ", " 1 ", "J  "}, '#') + "tail");
}

// Here the read fails, not the conversion, so the decode is still to come and finds the " 1 " that
// the trap put into recordText.
TEST_F(LoadRecordTest, AFailedReadUnderTheDefaultsTrapDecodesTheDefaultText) {
  DefaultsTrap trap(machine, config);
  ConfigFile notOpen;
  loadRecord(machine, notOpen, config, 6);
  EXPECT_EQ(trap.taken, 1);
  EXPECT_EQ(config.settings.borderColour, 1);
}

}  // namespace
}  // namespace pluvaro::testing
