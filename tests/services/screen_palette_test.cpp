// The palettes of the modes, the fonts and the code page table.
#include <gtest/gtest.h>

#include <array>

#include "services/codepage437.hpp"
#include "services/font.hpp"
#include "services/screen.hpp"

namespace pluvaro {
namespace {

// Pins down the fixed tables behind the screen: the default palette of each mode, the glyph
// bitmaps of the three fonts, and the mapping between code page 437 and Unicode. Palettes are read
// in two ways, through a Screen after a mode switch and directly from defaultPalette(), while the
// fonts and the code page need no Screen. Expected values are written out as literals, so a change
// in a table shows up here. The blink test adds the one mode whose palette has two phases.
struct PaletteEntry {
  std::int16_t mode;
  int index;
  Rgb colour;
};

class PaletteTable : public ::testing::TestWithParam<PaletteEntry> {};

TEST_P(PaletteTable, ModeLoadsItsDefaultPalette) {
  const PaletteEntry& e = GetParam();
  Screen screen(0xFFFFFFFFu);
  ASSERT_EQ(screen.setScreenMode(e.mode), ErrorCode::None);
  EXPECT_EQ(screen.palette()[static_cast<std::size_t>(e.index)], e.colour);
}

// A palette has 256 entries even in smaller modes; index 16 of mode 12 must be black. In mode 13
// greys run from 16 to 31, followed by rings of 24 hues: 32 starts the full colours at blue, and
// 56 and 80 start paler rings. Darker sets of 72 follow at 104 and 176, and 176 + 72 = 248 begins
// the black tail.
INSTANTIATE_TEST_SUITE_P(
    Entries, PaletteTable,
    ::testing::Values(PaletteEntry{0, 6, {170, 85, 0}}, PaletteEntry{12, 1, {0, 0, 170}},
                      PaletteEntry{12, 11, {85, 255, 255}}, PaletteEntry{7, 8, {85, 85, 85}},
                      PaletteEntry{9, 14, {255, 255, 85}}, PaletteEntry{12, 16, {0, 0, 0}},
                      PaletteEntry{11, 0, {0, 0, 0}}, PaletteEntry{11, 1, {255, 255, 255}},
                      PaletteEntry{10, 0, {0, 0, 0}}, PaletteEntry{10, 3, {255, 255, 255}},
                      PaletteEntry{13, 12, {255, 85, 85}}, PaletteEntry{13, 16, {0, 0, 0}},
                      PaletteEntry{13, 17, {20, 20, 20}}, PaletteEntry{13, 31, {255, 255, 255}},
                      PaletteEntry{13, 32, {0, 0, 255}}, PaletteEntry{13, 36, {255, 0, 255}},
                      PaletteEntry{13, 40, {255, 0, 0}}, PaletteEntry{13, 44, {255, 255, 0}},
                      PaletteEntry{13, 48, {0, 255, 0}}, PaletteEntry{13, 52, {0, 255, 255}},
                      PaletteEntry{13, 55, {0, 65, 255}}, PaletteEntry{13, 56, {125, 125, 255}},
                      PaletteEntry{13, 80, {182, 182, 255}}, PaletteEntry{13, 104, {0, 0, 113}},
                      PaletteEntry{13, 128, {56, 56, 113}}, PaletteEntry{13, 176, {0, 0, 65}},
                      PaletteEntry{13, 247, {44, 48, 65}}, PaletteEntry{13, 248, {0, 0, 0}},
                      PaletteEntry{13, 255, {0, 0, 0}}));

// The sixteen colours of the CGA/EGA/VGA, written out here: every 16-colour mode shows them, and
// the VGA's 256-colour palette begins with them.
TEST(Palette, SixteenColourModesAndTheVgaPaletteBeginWithTheStandardColours) {
  // The index bits give the colour: 1 adds blue 170, 2 green, 4 red, and 8 adds 85 to all three
  // parts. Colour 12 is 8 + 4, so (170 + 85, 85, 85). Colour 6 breaks the rule: its green is
  // halved to 85, which turns dark yellow into brown.
  constexpr std::array<Rgb, 16> standard{{{0, 0, 0},
                                          {0, 0, 170},
                                          {0, 170, 0},
                                          {0, 170, 170},
                                          {170, 0, 0},
                                          {170, 0, 170},
                                          {170, 85, 0},
                                          {170, 170, 170},
                                          {85, 85, 85},
                                          {85, 85, 255},
                                          {85, 255, 85},
                                          {85, 255, 255},
                                          {255, 85, 85},
                                          {255, 85, 255},
                                          {255, 255, 85},
                                          {255, 255, 255}}};
  for (const int mode : {0, 7, 8, 9, 12, 13}) {
    for (std::size_t i = 0; i < standard.size(); ++i) {
      EXPECT_EQ(defaultPalette(mode)[i], standard[i]) << "mode " << mode << ", colour " << i;
    }
  }
  // Mode 13 drops out of this loop because its entries from 16 on hold colours. Modes 10 and 11
  // are in neither loop, having palettes of their own with 4 and 2 colours.
  for (const int mode : {0, 7, 8, 9, 12}) {
    EXPECT_EQ(paletteSize(mode), 16);
    for (std::size_t i = 16; i < 256; ++i) {
      EXPECT_EQ(defaultPalette(mode)[i], (Rgb{0, 0, 0})) << "mode " << mode << ", colour " << i;
    }
  }
}

TEST(Palette, ModeTenBlinksColourTwoBetweenBrightAndOff) {
  Screen screen(0xFFFFFFFFu);
  ASSERT_EQ(screen.setScreenMode(10), ErrorCode::None);
  ASSERT_TRUE(screen.hasBlinkingColour());
  // Both references are held at once, so the two phases must be separate objects. With one shared
  // buffer, colour 2 could not equal white colour 3 in one phase and black colour 0 in the other.
  const Palette& lit = screen.paletteForBlinkPhase(true);
  const Palette& dark = screen.paletteForBlinkPhase(false);
  EXPECT_EQ(lit[2], lit[3]);
  EXPECT_EQ(dark[2], dark[0]);
  EXPECT_EQ(lit[1], dark[1]);
  EXPECT_NE(lit[1], lit[3]);
  // Code that ignores blinking gets the bright phase from palette().
  EXPECT_EQ(screen.palette(), lit);

  ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None);
  EXPECT_FALSE(screen.hasBlinkingColour());
  // Without a blinking colour the dark phase is the normal palette, so a caller may ask for either
  // phase in any mode.
  EXPECT_EQ(screen.paletteForBlinkPhase(false), screen.palette());
}

// One row of one glyph, counted from 0 at the top. The highest bit is the leftmost pixel: 0x10
// lights the fourth pixel from the left.
struct GlyphRow {
  int cellHeight;
  std::uint8_t code;
  int row;
  std::uint8_t bits;
};

class GlyphPlacement : public ::testing::TestWithParam<GlyphRow> {};

// Rows that show where a glyph sits in its cell: the top of a capital, the underscore's row,
// the full block filling the whole cell.
TEST_P(GlyphPlacement, GlyphSitsOnTheFontsBaseline) {
  const GlyphRow& g = GetParam();
  EXPECT_EQ(glyphRows(g.cellHeight, g.code)[static_cast<std::size_t>(g.row)], g.bits);
}

// The underscore sits on row 13 of 16, 12 of 14 and 7 of 8, leaving two, one and no rows below it.
// A capital A starts at row 2 in the two taller fonts but at row 0 in the 8-line font.
INSTANTIATE_TEST_SUITE_P(Fonts, GlyphPlacement,
                         ::testing::Values(GlyphRow{16, 'A', 1, 0x00}, GlyphRow{16, 'A', 2, 0x10},
                                           GlyphRow{16, 'A', 7, 0xFE}, GlyphRow{16, 'A', 12, 0x00},
                                           GlyphRow{16, '_', 13, 0xFF}, GlyphRow{16, 219, 0, 0xFF},
                                           GlyphRow{16, 219, 15, 0xFF}, GlyphRow{14, 'A', 2, 0x10},
                                           GlyphRow{14, 'A', 7, 0xFE}, GlyphRow{14, '_', 12, 0xFF},
                                           GlyphRow{14, 219, 13, 0xFF}, GlyphRow{8, 'A', 0, 0x30},
                                           GlyphRow{8, 'A', 4, 0xFC}, GlyphRow{8, '_', 7, 0xFF},
                                           GlyphRow{8, 219, 0, 0xFF}));

TEST(Font, EveryCodeButTheBlanksHasPixels) {
  for (const int height : {8, 14, 16}) {
    for (int code = 0; code < 256; ++code) {
      int lit = 0;
      for (const std::uint8_t row : glyphRows(height, static_cast<std::uint8_t>(code))) {
        // Counts rows with at least one pixel, not pixels; the test needs just zero or non-zero.
        lit += row != 0;
      }
      const bool blank = code == 0 || code == 32 || code == 255;
      // Comparing the two truth values checks both directions: a blank must be empty, and a
      // missing glyph elsewhere fails.
      EXPECT_EQ(lit == 0, blank) << "code " << code << " in the 8x" << height << " font";
    }
  }
}

TEST(CodePage437, EveryCodeRoundTripsThroughUnicode) {
  // Code 0 is left out because Unicode 0 has no reverse mapping. The round trip also proves that
  // codes 1 to 255 map to different characters, as a shared one could lead back to just one code.
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(cp437FromUnicode(cp437ToUnicode[static_cast<std::size_t>(code)]), code);
  }
  // Codes below 32 map to their picture symbols, here an upward arrow and a smiling face, not to
  // control characters.
  EXPECT_EQ(cp437ToUnicode[24], U'\u2191');
  EXPECT_EQ(cp437ToUnicode[1], U'\u263A');
  EXPECT_EQ(cp437FromUnicode(U'\u00E9'), 130);
  // The euro sign is not in code page 437, so the lookup returns an empty result and no substitute
  // character.
  EXPECT_EQ(cp437FromUnicode(U'\u20AC'), std::nullopt);
  EXPECT_EQ(cp437FromUnicode(0), std::nullopt);
}

}  // namespace
}  // namespace pluvaro
