// The host's words for the settings file's failures that the program keeps to itself.
#include "platform/shared/pacing/settings_notes.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pluvaro
