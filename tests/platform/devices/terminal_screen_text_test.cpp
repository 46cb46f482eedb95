// The last text screen as lines for the terminal once the program has gone.
#include "platform/devices/terminal/screen_text.hpp"

#include <gtest/gtest.h>

namespace pluvaro {
namespace {

// Prints on a real Screen in text mode and compares the lines made from its state, plain or with
// colour sequences. The fixture sets mode 0 before each test, and print places the cursor before
// it writes, so the tests can fill chosen cells in any order.
class ScreenTextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(screen.setScreenMode(0), ErrorCode::None); }
  void print(int row, int column, std::string_view text) {
    ASSERT_EQ(screen.locate(static_cast<std::int16_t>(row), static_cast<std::int16_t>(column)),
              ErrorCode::None);
    ASSERT_EQ(screen.printText(text, false), ErrorCode::None);
  }
  Screen screen{~0u};
};

// Column 8 leaves seven leading spaces. Blank rows are left out, so rows 3 and 5 become
// neighbouring lines.
TEST_F(ScreenTextTest, NonBlankRowsWithoutTrailingBlanksInUtf8) {
  ASSERT_EQ(screen.setColour(11), ErrorCode::None);
  print(3, 8, "Helaas...");
  print(5, 8, "[kleur] \x82\xC9\xCD\xBB  ");  // é and a frame piece, then trailing blanks
  print(25, 80, "\xFF");                      // no-break space: blank
  EXPECT_EQ(screenTextLines(screen.state(), false),
            "       Helaas...\n"
            "       [kleur] \u00e9\u2554\u2550\u2557\n");
}

// PC colours are renumbered for the terminal: 11 becomes 96, background 1 becomes 44, and 4
// becomes 31. Adding 16 for blinking leaves no trace in the output.
TEST_F(ScreenTextTest, ColouredLinesSetTheirColoursAndResetAtTheEnd) {
  ASSERT_EQ(screen.setColour(11, 1), ErrorCode::None);
  print(1, 1, "Ja");
  ASSERT_EQ(screen.setColour(4 + 16, 0), ErrorCode::None);  // blinking red, shown steady
  print(1, 3, "!");
  EXPECT_EQ(screenTextLines(screen.state(), true), "\x1b[96;44mJa\x1b[31;40m!\x1b[0m\n");
}

// Even with colours asked for, a blank screen must not give a lone reset sequence.
TEST_F(ScreenTextTest, ABlankScreenAndGraphicsModesGiveNothing) {
  EXPECT_EQ(screenTextLines(screen.state(), true), "");
  ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None);
  print(1, 1, "Instellingen:");
  EXPECT_EQ(screenTextLines(screen.state(), false), "");
}

// The four characters take one, two, three and four bytes.
TEST(Utf8Test, EncodesEveryLength) {
  std::string text;
  for (const char32_t c : {U'A', U'\u00e9', U'\u2554', U'\U0001F600'}) appendUtf8(c, text);
  EXPECT_EQ(text, "A\xC3\xA9\xE2\x95\x94\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace pluvaro
