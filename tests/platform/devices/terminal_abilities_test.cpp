// The terminal's answers at start-up: what they say it can do, whatever else comes with them.
#include "platform/devices/terminal/terminal_abilities.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pluvaro {
namespace {

struct RepliesCase {
  const char* name;
  std::string replies;
  bool complete;
  TerminalAbilities expected;
};

TEST(TerminalAbilitiesTest, AnswersTellSixelRegistersLargestPictureAndCellSize) {
  const std::vector<RepliesCase> cases{
      // xterm -ti vt340: no cell size (window operations are off by default).
      {"xterm",
       "\x1b[?1;0;1024S\x1b[?2;0;1000;1000S\x1b[?63;1;2;4;6;9;15;16;22;28c",
       true,
       {true, 1024, 1000, 1000, 0, 0, ""}},
      {"all answers",
       "\x1b[?1;0;256S\x1b[?2;0;800;480S\x1b[6;20;10t\x1b[?62;4c",
       true,
       {true, 256, 800, 480, 10, 20, ""}},
      // tmux and screen answer for themselves, without sixel.
      {"tmux", "\x1b[?1;2c", true, {}},
      {"screen with class 62", "\x1b[?62;22c", true, {}},
      // The terminal's class is not an attribute: 4 there is a VT class, not sixel.
      {"class 4", "\x1b[?4;1c", true, {}},
      // Failed XTSMGRAPHICS items (status 3) and nonsense sizes are passed over.
      {"failures",
       "\x1b[?1;3;0S\x1b[?2;3;0;0S\x1b[6;0;0t\x1b[?62;4c",
       true,
       {true, 0, 0, 0, 0, 0, ""}},
      {"overflowing numbers",
       "\x1b[?1;0;99999999999S\x1b[?2;0;99999;99999S\x1b[?62;4c",
       true,
       {true, 0, 0, 0, 0, 0, ""}},
      // A cell no terminal has would make every picture huge: the text mode only.
      {"huge cell",
       "\x1b[6;999999;10t\x1b[?62;4c",
       true,
       {true, 0, 0, 0, 0, 0, "its character cell of 10 x 999999 pixels is implausible"}},
      {"wide cell",
       "\x1b[6;20;257t\x1b[?62;4c",
       true,
       {true, 0, 0, 0, 0, 0, "its character cell of 257 x 20 pixels is implausible"}},
      {"largest cell", "\x1b[6;512;256t\x1b[?62;4c", true, {true, 0, 0, 0, 256, 512, ""}},
      // Keys typed meanwhile, and answers cut short.
      {"keys between", "ab\x1b[6;16;8tq\x1b\x1b[?65;4;1c", true, {true, 0, 0, 0, 8, 16, ""}},
      {"no device attributes yet", "\x1b[?1;0;256S\x1b[?62;4", false, {false, 256, 0, 0, 0, 0, ""}},
      {"nothing", "", false, {}},
  };
  for (const RepliesCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(repliesComplete(c.replies), c.complete);
    const TerminalAbilities got = abilitiesFromReplies(c.replies);
    EXPECT_EQ(got.sixel, c.expected.sixel);
    EXPECT_EQ(got.colourRegisters, c.expected.colourRegisters);
    EXPECT_EQ(got.maxGraphicWidth, c.expected.maxGraphicWidth);
    EXPECT_EQ(got.maxGraphicHeight, c.expected.maxGraphicHeight);
    EXPECT_EQ(got.cellWidth, c.expected.cellWidth);
    EXPECT_EQ(got.cellHeight, c.expected.cellHeight);
    EXPECT_EQ(got.implausible, c.expected.implausible);
  }
}

TEST(TerminalAbilitiesTest, DeviceAttributesAreAskedLast) {
  const std::string questions = terminalQuestions();
  EXPECT_TRUE(questions.ends_with("\x1b[c"));
  EXPECT_EQ(questions.find("\x1b[c"), questions.size() - 3);
}

}  // namespace
}  // namespace pluvaro
