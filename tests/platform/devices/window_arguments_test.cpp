// The command line of pluvaro.exe: the Linux window's options (read as host_options_test.cpp
// tests them) but --terminal, and "/?" for the help.
#include "platform/devices/windows/window_arguments.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pluvaro {
namespace {

TEST(WindowArgumentsTest, TheFormsPluvaroExeTakes) {
  using Run = PluvaroOptions::Run;
  struct Case {
    std::vector<std::string_view> arguments;
    PluvaroOptions expected;
  };
  // Default-constructed values stand for options that are not given: normal speed and the first
  // way to begin. The random choice carries the number 0.
  const PcSpeed normal;
  const BeginChoice first, third{BeginChoice::Kind::Picture, 3},
      random{BeginChoice::Kind::Random, 0};
  // Both "--dir value" and "--dir=value" are taken, and the argument after --dir is its value
  // whatever it looks like. No arguments at all give default options. The first true or false is
  // the full screen. A speed of "1/2" is one step below normal, step -1, and "fastest" is the top
  // step.
  const std::vector<Case> taken{
      {{}, {}},
      {{"--dir", "D:\\Pluvaro"}, {Run::Program, "D:\\Pluvaro", false, false, normal, first}},
      {{"--dir=C:\\Users\\Anna Maria\\Pluvaro"},
       {Run::Program, "C:\\Users\\Anna Maria\\Pluvaro", false, false, normal, first}},
      // A folder may have any name, --terminal too.
      {{"--dir", "--terminal"}, {Run::Program, "--terminal", false, false, normal, first}},
      {{"--fullscreen", "--speed", "1/2", "--begin", "3"},
       {Run::Program, "", true, false, PcSpeed::atStep(-1), third}},
      {{"--begin=random", "--speed=fastest", "--dir", "E:\\"},
       {Run::Program, "E:\\", false, false, PcSpeed::atStep(PcSpeed::fastestStep), random}},
      {{"--help"}, {Run::Help, "", false, false, normal, first}},
      {{"-h"}, {Run::Help, "", false, false, normal, first}},
      {{"/?"}, {Run::Help, "", false, false, normal, first}},
      {{"--version"}, {Run::Version, "", false, false, normal, first}},
  };
  for (const Case& c : taken) {
    const Result<PluvaroOptions> parsed = parseWindowArguments(c.arguments);
    // Stops the test on a refusal, because the next line reads the parsed value, which exists only
    // on success.
    ASSERT_TRUE(parsed) << ::testing::PrintToString(c.arguments) << ": " << parsed.error();
    EXPECT_TRUE(*parsed == c.expected) << ::testing::PrintToString(c.arguments);
  }
  struct Refusal {
    std::vector<std::string_view> arguments;
    std::string why;
  };
  // "/?" is help only when it stands alone; with other arguments it is reported as unexpected,
  // while --help has a message of its own for that. --terminal is refused in any position except
  // as the value of --dir. Pictures count from 1, so "--begin 0" fails. The lists of choices come
  // from the parser's own constants, so a change to them needs no edit here.
  const std::vector<Refusal> refused{
      {{"--terminal"}, "unexpected argument --terminal"},
      {{"--fullscreen", "--terminal"}, "unexpected argument --terminal"},
      {{"/s"}, "unexpected argument /s"},
      {{"/?", "--dir", "a"}, "unexpected argument /?"},
      {{"--dir", "a", "--dir", "b"}, "--dir is given twice"},
      {{"--begin", "0"}, "not a picture to begin at: \"0\" (" + std::string(beginChoices) + ")"},
      {{"--speed", "3"}, "not a speed: \"3\" (" + std::string(pcSpeedChoices) + ")"},
      {{"--help", "--dir", "a"}, "--help takes no other arguments"},
  };
  for (const Refusal& r : refused) {
    const Result<PluvaroOptions> parsed = parseWindowArguments(r.arguments);
    // An error can be read only from a failed result, so a success has to end the test here.
    ASSERT_FALSE(parsed) << ::testing::PrintToString(r.arguments);
    EXPECT_EQ(parsed.error(), r.why) << ::testing::PrintToString(r.arguments);
  }
}

}  // namespace
}  // namespace pluvaro
