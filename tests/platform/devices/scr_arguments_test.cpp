// The screen saver's command line in every form Windows and the saver tools write it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/devices/windows/scr_arguments.hpp"

namespace pluvaro {
namespace {

using Run = ScrArguments::Run;

// Slash or dash, either case of the letter, and a number after a colon or as an argument of its
// own all mean the same. Without a number the second value is 0, and no arguments at all ask for
// the settings. The largest number, 2^64 - 1, must come through whole, as window handles are 64
// bits wide on 64-bit Windows.
TEST(ScrArgumentsTest, ReadsEveryFormOfTheThreeRuns) {
  struct Case {
    std::vector<std::string_view> arguments;
    ScrArguments expected;
  };
  const Case cases[] = {
      {{}, {Run::Settings, 0}},
      {{"/s"}, {Run::FullScreen, 0}},
      {{"-s"}, {Run::FullScreen, 0}},
      {{"/S"}, {Run::FullScreen, 0}},
      {{"/p", "1234"}, {Run::Preview, 1234}},
      {{"/p:1234"}, {Run::Preview, 1234}},
      {{"-P", "66000"}, {Run::Preview, 66000}},
      {{"/p", "18446744073709551615"}, {Run::Preview, 18446744073709551615u}},
      {{"/c"}, {Run::Settings, 0}},
      {{"/C"}, {Run::Settings, 0}},
      {{"/c:1234"}, {Run::Settings, 1234}},
      {{"-c", "987"}, {Run::Settings, 987}},
  };
  for (const Case& c : cases) {
    const std::optional<ScrArguments> parsed = parseScrArguments(c.arguments);
    ASSERT_TRUE(parsed) << (c.arguments.empty() ? "(none)" : c.arguments[0]);
    EXPECT_EQ(*parsed, c.expected) << c.arguments[0];
  }
}

// A preview can't do without a window, so /p needs a number that is decimal and not 0, where /c
// may stand alone. /s takes none, and a number may not be given twice, as in "/p:12" with "13".
// The twenty nines exceed 2^64 - 1.
TEST(ScrArgumentsTest, RefusesWhatIsNoneOfTheForms) {
  const std::vector<std::vector<std::string_view>> cases = {
      {"/p"},
      {"/p:"},
      {"/p", "0"},
      {"/p", "-5"},
      {"/p", "0x10"},
      {"/p", "12a"},
      {"/p", " 12"},
      {"/p:12", "13"},
      {"/s", "1234"},
      {"/s:1"},
      {"/a"},
      {"/x"},
      {"s"},
      {"/"},
      {""},
      {"/sx"},
      {"/c", "1", "2"},
      {"/p", "99999999999999999999"},
      {"--s"},
  };
  for (const auto& arguments : cases) {
    EXPECT_FALSE(parseScrArguments(arguments)) << arguments[0];
  }
}

TEST(ScrArgumentsTest, OneSaverAndOneSettingsAtATimeInTheSessionButAnyPreviews) {
  const std::optional<std::string_view> saver = singleInstanceName(Run::FullScreen);
  const std::optional<std::string_view> settings = singleInstanceName(Run::Settings);
  // Both names must exist before they are dereferenced below. A preview has no name, so nothing
  // limits how many run at once.
  ASSERT_TRUE(saver && settings);
  EXPECT_NE(*saver, *settings);
  // Another user's session has savers and settings of its own.
  EXPECT_TRUE(saver->starts_with("Local\\") && settings->starts_with("Local\\"));
  EXPECT_EQ(singleInstanceName(Run::Preview), std::nullopt);
}

}  // namespace
}  // namespace pluvaro
