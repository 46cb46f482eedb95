// The host's words for the settings file's failures that the program keeps to itself.
#include "platform/shared/pacing/settings_notes.hpp"

#include <gtest/gtest.h>

#include "support/config_bytes.hpp"

namespace pluvaro {
namespace {

TEST(SettingsNotes, TheStatusLineNamesTheCauseShortly) {
  struct Case {
    ErrorCode code;
    std::string detail, status;
  };
  const Case cases[] = {
      {ErrorCode::PermissionDenied,
       "pluvaro.cfg in /h: cannot write record 1: the file is read-only",
       "settings not saved: pluvaro.cfg is read-only"},
      {ErrorCode::DiskFull, "pluvaro.cfg in /h: cannot write record 1: No space left on device",
       "settings not saved: the disk is full"},
      {ErrorCode::PermissionDenied,
       "pluvaro.cfg in /h: cannot create the file: Permission denied (the directory is not "
       "writable)",
       "settings not saved: the folder of pluvaro.cfg is read-only"},
      {ErrorCode::DeviceIoError, "pluvaro.cfg in /h: cannot read record 2: Input/output error",
       "settings not read: Input/output error"},
  };
  for (const Case& c : cases) EXPECT_EQ(settingsFailureStatus(c.code, c.detail), c.status);
  EXPECT_TRUE(isFileFailure(ErrorCode::DiskFull));
  EXPECT_FALSE(isFileFailure(ErrorCode::Overflow));  // a record's number, not the file
}

// An edited file that the start-up must overwrite with the defaults, but may not.
TEST(SettingsNotes, AFailedStartIsExplainedByWhatWasThere) {
  const ProgramEnd readOnly{1,
                            "pluvaro: permission denied (error 70): pluvaro.cfg in /h: cannot "
                            "write record 1: the file is read-only, while handling an earlier "
                            "failure; stopping.",
                            ErrorCode::PermissionDenied};
  EXPECT_EQ(failedStartExplanation(readOnly, {std::string(" 9E9"), true, {}}, "/h"),
            "pluvaro: pluvaro.cfg in /h holds settings Pluvaro cannot read, and it could not "
            "write the defaults over them (the file is read-only); make the file writable or "
            "remove it.");
  EXPECT_EQ(failedStartExplanation({0, "", ErrorCode::None}, {}, "/h"), "");
  EXPECT_EQ(failedStartExplanation({1, "pluvaro: out of memory", ErrorCode::None}, {}, "/h"), "");
}

// What the program reads from a file as the settings form would never leave it, by record.
TEST(SettingsNotes, UnusableSettingsAreThoseOutsideTheFormsRanges) {
  struct Case {
    std::string file;
    std::vector<std::string> unusable;
  };
  using testing::configFile;
  const std::vector<Case> cases = {
      {testing::defaultConfigFile(), {}},
      // The bounds, the fractions the form takes, a flag of any letter, and a tail.
      {configFile(" 7", "20", "1.4", " .5", "x", "15", "?") + "tail", {}},
      {"", {"screen mode 0", "pixel fields 0", "grain 0", "border colour 0"}},
      {"hello world, no settings here!",
       {"screen mode 0", "pixel fields 0", "grain 0", "border colour 0"}},
      // Halves to even, a negative number, a delay beyond 99, a colour beyond 15.
      {configFile("6.5", "0.5", "-3", "100", "N", "16", "N"),
       {"screen mode 6", "pixel fields 0", "grain -3", "delay 100", "border colour 16"}},
      // A number beyond 16 bits is no value the program can store.
      {configFile("9E9", "1", "2", "0", "N", "1", "N"), {"screen mode \"9E9\""}},
      // A border colour beyond 16 bits: the program writes the default file over it.
      {configFile("0", "0", "0", "0", "N", "9E9", "N"), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unusableSettings(c.file), c.unusable) << ::testing::PrintToString(c.file);
  }
  EXPECT_EQ(unusableSettingsStatus({"screen mode 0", "grain 0"}),
            "pluvaro.cfg holds screen mode 0 and grain 0, which the settings form does not take: "
            "F1 sets them");
  const std::string line = unusableSettingsLine("pluvaro", {"screen mode 0"}, "/home/me");
  EXPECT_TRUE(
      line.starts_with("pluvaro: pluvaro.cfg in /home/me holds screen mode 0, outside "
                       "what the settings form takes (screen mode 7 to 13, pixel fields 1 "
                       "to 20, grain 1 to 10, delay 0 to 99 and border colour 1 to 15)"))
      << line;
  EXPECT_TRUE(
      line.ends_with("or remove pluvaro.cfg, and the program starts again with the "
                     "default settings"))
      << line;
}

}  // namespace
}  // namespace pluvaro
