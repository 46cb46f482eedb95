// pluvaro's command line: the folder of pluvaro.cfg, the full screen, the terminal, the speed
// at the start and the picture to begin at, and the help and the version alone.
#include "platform/shared/pacing/host_options.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pluvaro {
namespace {

// Runs two tables of command lines through parsePluvaroOptions: one that must parse to given
// options and one that must be refused with an exact message. The accepted forms are compared as
// whole PluvaroOptions values, so an option that disturbs a field it does not own fails too. Each
// row is parsed afresh, so rows do not depend on each other and can be added in any order.
TEST(PluvaroOptionsTest, TheFormsPluvaroTakes) {
  using Run = PluvaroOptions::Run;
  struct Case {
    std::vector<std::string_view> arguments;
    PluvaroOptions expected;
  };
  const PcSpeed normal;
  // The expected values are positional: run, folder, full screen, terminal, speed, begin. The two
  // flags are neighbours of one type, so swapping them still compiles. A speed of 2 to the power n
  // is step n: 1/8 is step -3 and 64 is step 6. Leading zeros keep a picture number decimal, so
  // 0017 is 17, and 5000 is the highest number taken. A flag may be repeated, as --terminal is
  // here.
  const std::vector<Case> taken{
      {{}, {}},
      {{"--help"}, {Run::Help, "", false, false, normal, {}}},
      {{"-h"}, {Run::Help, "", false, false, normal, {}}},
      {{"--version"}, {Run::Version, "", false, false, normal, {}}},
      {{"--dir", "/home/anna/.config/pluvaro"},
       {Run::Program, "/home/anna/.config/pluvaro", false, false, normal, {}}},
      {{"--dir=Mijn map"}, {Run::Program, "Mijn map", false, false, normal, {}}},
      // A folder may have any name.
      {{"--dir", "--help"}, {Run::Program, "--help", false, false, normal, {}}},
      {{"--fullscreen"}, {Run::Program, "", true, false, normal, {}}},
      {{"--terminal"}, {Run::Program, "", false, true, normal, {}}},
      {{"--speed", "1/8"}, {Run::Program, "", false, false, PcSpeed::atStep(-3), {}}},
      {{"--speed=64"}, {Run::Program, "", false, false, PcSpeed::atStep(6), {}}},
      {{"--speed", "fastest"},
       {Run::Program, "", false, false, PcSpeed::atStep(PcSpeed::fastestStep), {}}},
      {{"--terminal", "--speed", "2", "--fullscreen", "--dir", "d", "--terminal"},
       {Run::Program, "d", true, true, PcSpeed::atStep(1), {}}},
      {{"--begin", "first"}, {Run::Program, "", false, false, normal, {}}},
      {{"--begin=random"},
       {Run::Program, "", false, false, normal, {BeginChoice::Kind::Random, 0}}},
      {{"--begin", "1"}, {Run::Program, "", false, false, normal, {BeginChoice::Kind::Picture, 1}}},
      {{"--begin", "0017", "--speed", "1/2"},
       {Run::Program, "", false, false, PcSpeed::atStep(-1), {BeginChoice::Kind::Picture, 17}}},
      {{"--begin=5000"},
       {Run::Program, "", false, false, normal, {BeginChoice::Kind::Picture, 5000}}},
  };
  for (const Case& c : taken) {
    const Result<PluvaroOptions> parsed = parsePluvaroOptions(c.arguments);
    // Stops the test on a refusal, because the next check dereferences the result.
    ASSERT_TRUE(parsed) << ::testing::PrintToString(c.arguments) << ": " << parsed.error();
    EXPECT_TRUE(*parsed == c.expected) << ::testing::PrintToString(c.arguments);
  }
  // The reason is an owning string, since some rows join theirs from beginChoices at run time and
  // a view of that temporary would dangle.
  struct Refusal {
    std::vector<std::string_view> arguments;
    std::string why;
  };
  // Values must match whole and in case, so "3 " and "Random" are refused. The escape character
  // comes back as the two characters \e, so printing the message cannot drive the terminal. The
  // eleven-digit number exceeds 32 bits and must be refused as typed, not wrapped.
  const std::vector<Refusal> refused{
      {{"--root"}, "unexpected argument --root"},
      {{"-window-id", "0x20"}, "unexpected argument -window-id"},
      {{"--Dir", "a"}, "unexpected argument --Dir"},
      {{"--fullscreen=yes"}, "unexpected argument --fullscreen=yes"},
      {{"\x1b[2J"}, "unexpected argument \\e[2J"},
      {{"--help", "--version"}, "--help takes no other arguments"},
      {{"--terminal", "--version"}, "--version takes no other arguments"},
      {{"--dir"}, "--dir needs a folder"},
      {{"--dir="}, "--dir needs a folder"},
      {{"--dir", "a", "--dir=b"}, "--dir is given twice"},
      {{"--speed"}, "--speed needs a value"},
      {{"--speed", "1", "--speed", "2"}, "--speed is given twice"},
      {{"--speed", "3"}, "not a speed: \"3\" (1/8, 1/4, 1/2, 1, 2, ... 64, fastest)"},
      {{"--speed", "128"}, "not a speed: \"128\" (1/8, 1/4, 1/2, 1, 2, ... 64, fastest)"},
      {{"--begin"}, "--begin needs a value"},
      {{"--begin="}, "--begin needs a value"},
      {{"--begin", "2", "--begin", "first"}, "--begin is given twice"},
      {{"--begin", "0"}, "not a picture to begin at: \"0\" (" + std::string(beginChoices) + ")"},
      {{"--begin", "5001"},
       "not a picture to begin at: \"5001\" (" + std::string(beginChoices) + ")"},
      {{"--begin", "-3"}, "not a picture to begin at: \"-3\" (" + std::string(beginChoices) + ")"},
      {{"--begin", "+3"}, "not a picture to begin at: \"+3\" (" + std::string(beginChoices) + ")"},
      {{"--begin", "3 "}, "not a picture to begin at: \"3 \" (" + std::string(beginChoices) + ")"},
      {{"--begin", "Random"},
       "not a picture to begin at: \"Random\" (" + std::string(beginChoices) + ")"},
      {{"--begin", "99999999999"},
       "not a picture to begin at: \"99999999999\" (" + std::string(beginChoices) + ")"},
  };
  for (const Refusal& refusal : refused) {
    const Result<PluvaroOptions> parsed = parsePluvaroOptions(refusal.arguments);
    ASSERT_FALSE(parsed) << ::testing::PrintToString(refusal.arguments);
    // The full text is compared, so rewording a message in the parser means changing its row here.
    EXPECT_EQ(parsed.error(), refusal.why);
  }
}

}  // namespace
}  // namespace pluvaro
