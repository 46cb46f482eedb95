// What the settings form shows when it opens, and the state it leaves for the editor and the
// picture that follows.
#include <gtest/gtest.h>

#include <array>

#include "settings_fixture.hpp"

namespace pluvaro {
namespace {

TEST_F(SettingsScreenTest, ShowsEveryTextAndValueInItsPlaceAndColour) {
  Settings& s = config.settings;
  s.fieldCount = 25;  // above the form's range: only a hand-edited file holds it
  s.maxGrain = 3;
  s.delayHundredths = 0.5f;
  s.borderFlag = flag("j  ");
  s.borderColour = 0;  // held at 0 by a border frame on the screen
  generator.savedBorderColour = 4;
  s.introFlag = flag("n  ");
  // A frame has narrowed the viewport; the form clears and uses the whole screen all the same.
  ASSERT_TRUE(machine.screen.fillBox(600, 470, 639, 479, 5) == ErrorCode::None);
  ASSERT_TRUE(machine.screen.setViewport(100, 100, 200, 200, 0, 2, CoordinateMode::Absolute) ==
              ErrorCode::None);
  edit({});

  EXPECT_TRUE(shows(4, 4, "Instellingen:", 11));
  EXPECT_TRUE(shows(4, 52, "Pluvaro &", 11));
  EXPECT_TRUE(shows(5, 64, "Screen Saver", 11));
  EXPECT_TRUE(shows(6, 70, "Zov 94", 11));
  // The prompts up to their entry positions; the last prompt space after them stays blank.
  EXPECT_TRUE(shows(7, 7, "Schermmodus [7 tmt 13]:", 11));
  EXPECT_TRUE(shows(8, 7, "Hoeveelheid \"pixel\"velden [1 tmt 20]:", 11));
  EXPECT_TRUE(shows(9, 7, "Maximale korrelgrootte [1 tmt 10]:", 11));
  EXPECT_TRUE(shows(10, 7, "Vertraging in seconden/100 [0 tmt 99]:", 11));
  EXPECT_TRUE(shows(11, 7, "Border? J/N:", 11));
  EXPECT_TRUE(shows(12, 7, "Kleur border [1 tmt 15]:", 11));
  EXPECT_TRUE(shows(13, 7, "Intro scherm? J/N:", 11));
  for (const auto& [row, firstBlank, lastBlank] : {std::array{7, 30, 30},
                                                   {7, 34, 34},
                                                   {8, 44, 45},
                                                   {8, 48, 48},
                                                   {9, 41, 42},
                                                   {9, 45, 45},
                                                   {10, 45, 46},
                                                   {10, 49, 49},
                                                   {11, 19, 20},
                                                   {11, 22, 23},
                                                   {12, 31, 32},
                                                   {12, 35, 35},
                                                   {13, 25, 26},
                                                   {13, 28, 29}}) {
    for (int column = firstBlank; column <= lastBlank; ++column) {
      EXPECT_TRUE(testing::cellShows(screen(), 16, row, column, ' ', 0));
    }
  }
  // The values right after the prompts: the real field count and grain, the colour kept in
  // savedBorderColour, the flags upper-cased.
  EXPECT_TRUE(shows(7, 35, " 12 ", 11));
  EXPECT_TRUE(shows(8, 49, " 25 ", 11));
  EXPECT_TRUE(shows(9, 46, " 3 ", 11));
  EXPECT_TRUE(shows(10, 50, " .5 ", 11));
  EXPECT_TRUE(shows(11, 24, "J  ", 11));
  EXPECT_TRUE(shows(12, 36, " 4 ", 11));
  EXPECT_TRUE(shows(13, 30, "N  ", 11));
  // The cursor on field 1, dim dots on the others.
  EXPECT_TRUE(testing::cellShows(screen(), 16, 7, 31, 26, 11));
  EXPECT_TRUE(shows(7, 32, "..", 11));
  EXPECT_TRUE(shows(8, 46, "..", 3));
  EXPECT_TRUE(shows(9, 43, "..", 3));
  EXPECT_TRUE(shows(10, 47, "..", 3));
  EXPECT_TRUE(shows(11, 21, ".", 3));
  EXPECT_TRUE(shows(12, 33, "..", 3));
  EXPECT_TRUE(shows(13, 27, ".", 3));
  EXPECT_TRUE(shows(15, 7, "Schermmodus:", 11));
  EXPECT_TRUE(shows(17, 7, "7.  320 x 200   16 kleuren.", 11));
  EXPECT_TRUE(shows(18, 7, "8.  640 x 200   16 kleuren.", 11));
  EXPECT_TRUE(shows(19, 7, "9.  640 x 350   16 kleuren.", 11));
  EXPECT_TRUE(shows(20, 7, "10. 640 x 350   monochroom.", 11));
  EXPECT_TRUE(shows(21, 7, "11. 640 x 480   2 kleuren.", 11));
  EXPECT_TRUE(shows(22, 7, "12. 640 x 480   16 kleuren.", 11));
  EXPECT_TRUE(shows(23, 7, "13. 320 x 200   256 kleuren.", 11));
  EXPECT_TRUE(shows(26, 4,
                    "\x18 \x19 = scroll keuze  \x1b backspace = karakter wissen  enter = bevestig "
                    "keuze",
                    3));
  EXPECT_TRUE(shows(27, 4, "esc = einde Instellingen", 3));

  // The swatch covers exactly (315, 179)-(335, 187) in the border colour.
  for (int y = 177; y <= 189; ++y) {
    for (int x = 313; x <= 337; ++x) {
      const bool inside = x >= 315 && x <= 335 && y >= 179 && y <= 187;
      EXPECT_EQ(screen().pixel(x, y), inside ? 4 : 0) << x << ", " << y;
    }
  }
  // The old picture outside the narrowed viewport is gone.
  EXPECT_EQ(screen().pixel(639, 479), 0);
  EXPECT_FALSE(screen().viewportActive);
  EXPECT_EQ(traps.failures, 0);
}

TEST_F(SettingsScreenTest, SetsUpTheOneFieldPreviewAndGivesTheFieldCountBackOnSaving) {
  config.settings.fieldCount = 25;
  config.settings.borderColour = 0;
  generator.savedBorderColour = 6;
  edit({});

  EXPECT_EQ(started, 0);
  EXPECT_EQ(config.settings.borderColour, 6);
  EXPECT_EQ(screen().mode, 12);
  // The idle time-out armed on opening; Esc does not re-arm it.
  EXPECT_EQ(machine.timer.intervalSeconds, 300);
  EXPECT_EQ(machine.timer.action, TimerAction::RestartWithoutSaving);
  // One preview step from (480, 250) with grain 2, drawn in colour 1.
  EXPECT_EQ(generator.width, 640);
  EXPECT_EQ(generator.height, 480);
  EXPECT_EQ(generator.colourCount, 15);
  EXPECT_EQ(generator.recolourAfter, 20000.0f);
  EXPECT_EQ(generator.currentColour, 2);
  const PixelField& field = generator.pixelFields[1];
  EXPECT_EQ(std::abs(field.x - 480), 2);
  EXPECT_EQ(std::abs(field.y - 250), 2);
  EXPECT_EQ(field.grain, 2);
  EXPECT_EQ(screen().pixel(field.x, field.y), 1);
  // Saving took the working copies back, a field count above 20 unchanged, and wrote the file.
  EXPECT_EQ(config.settings.fieldCount, 25);
  EXPECT_EQ(config.settings.maxGrain, 2);
  EXPECT_EQ(savedFile().substr(0, 27), std::string(" 12\0 25\0 2 \0 1 \0N  \0 6 \0J  ", 27));
  EXPECT_EQ(traps.failures, 0);
}

TEST_F(SettingsScreenTest, ResetsTheViewportOnlyWhenTheBorderIsOn) {
  for (const char* borderFlag : {"J  ", "j  ", "N  ", "x  "}) {
    testing::TestHost freshHost;
    Machine m{freshHost};
    ASSERT_TRUE(m.screen.setScreenMode(12) == ErrorCode::None);
    ASSERT_TRUE(m.screen.setViewport(10, 10, 20, 20, 0, 0, CoordinateMode::Absolute) ==
                ErrorCode::None);
    Configuration c;
    c.settings = baseSettings();
    c.settings.borderFlag = {borderFlag[0], borderFlag[1], borderFlag[2]};
    GeneratorState g;
    std::int16_t s = 1;
    freshHost.type(keys::Esc);
    editSettings(m, c, g, s);
    EXPECT_EQ(m.screen.state().viewportActive, borderFlag[0] != 'J' && borderFlag[0] != 'j')
        << borderFlag;
  }
}

}  // namespace
}  // namespace pluvaro
