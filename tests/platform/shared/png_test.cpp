// Palette PNG files and the screen as a picture.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/shared/png/kept_picture.hpp"
#include "platform/shared/png/palette_png.hpp"
#include "platform/shared/png/screen_picture.hpp"
#include "services/font.hpp"
#include "support/sim_run.hpp"

namespace pluvaro {
namespace {

using testing::TempDir;

// A test helper that returns a value cannot use ASSERT_ macros, which need a void function. A
// failed read is therefore recorded with its error, and an empty picture goes back to the caller,
// whose own checks of the size then fail as well.
PalettePicture readBack(const std::filesystem::path& file) {
  Result<PalettePicture> reading = readPalettePng(file);
  EXPECT_TRUE(reading.ok()) << reading.error();
  return std::move(reading).valueOr(PalettePicture{});
}

TEST(PalettePng, WritesAnEightBitPalettePictureThatReadsBackUnchanged) {
  TempDir dir;
  // Twelve indices for 4 by 3 pixels, row after row: pixel(2, 1) is entry 1 * 4 + 2 = 6, which
  // holds 1.
  const std::vector<std::uint8_t> indices = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 1, 1};
  const std::vector<Rgb> palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {10, 20, 30}};
  const Result<void> status = writePalettePng(dir / "small.png", 4, 3, indices, palette);
  ASSERT_TRUE(status.ok()) << status.error();

  // IHDR: bit depth 8 and colour type 3 (palette) right after the width and height.
  const std::string bytes = testing::readFileBytes(dir / "small.png");
  // Eight signature bytes, a four-byte length and the four letters IHDR come first, so the width
  // is at 16 to 19, the height at 20 to 23, the depth at 24 and the colour type at 25. The
  // assertion keeps the indexing below within the string.
  ASSERT_GT(bytes.size(), 26u);
  // Byte 0 of the signature is not a letter, so the name starts at 1.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(bytes[24], 8);
  EXPECT_EQ(bytes[25], 3);

  const PalettePicture picture = readBack(dir / "small.png");
  EXPECT_EQ(picture.width, 4);
  EXPECT_EQ(picture.height, 3);
  EXPECT_EQ(picture.indices, indices);
  EXPECT_EQ(picture.paletteSize, 4);
  EXPECT_EQ(picture.palette[3], (Rgb{10, 20, 30}));
  EXPECT_EQ(picture.pixel(2, 1), 1);
}

TEST(PalettePng, RefusesBadPicturesAndReportsFileErrors) {
  TempDir dir;
  const std::vector<Rgb> two = {{0, 0, 0}, {255, 255, 255}};
  const std::vector<std::uint8_t> pixels = {0, 1, 2, 0};
  EXPECT_FALSE(writePalettePng(dir / "a.png", 2, 2, pixels, two).ok());  // index 2 beyond
  // 3 by 2 needs six indices, and only four are given.
  EXPECT_FALSE(writePalettePng(dir / "b.png", 3, 2, pixels, defaultPalette(12)).ok());
  EXPECT_FALSE(writePalettePng(dir / "c.png", 0, 0, {}, two).ok());
  EXPECT_FALSE(writePalettePng(dir / "d.png", 2, 2, pixels, {}).ok());
  // Size and indices agree here, so the folder "no", which was never made, is what stops the
  // write. The error has to name the file.
  const Result<void> missingDir =
      writePalettePng(dir / "no" / "such.png", 2, 2, pixels, defaultPalette(12));
  EXPECT_FALSE(missingDir.ok());
  EXPECT_NE(missingDir.error().find("such.png"), std::string::npos);
  // A refused picture must leave no file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));

  EXPECT_FALSE(readPalettePng(dir / "missing.png").ok());
  testing::writeFileBytes(dir / "text.png", "not a picture at all");
  const Result<PalettePicture> notPng = readPalettePng(dir / "text.png");
  EXPECT_FALSE(notPng.ok());
  EXPECT_FALSE(notPng.error().empty());

  // A real PNG cut short: libpng's error is reported, nothing is returned.
  const std::vector<std::uint8_t> checks = {0, 1, 1, 0};
  ASSERT_TRUE(writePalettePng(dir / "whole.png", 2, 2, checks, two).ok());
  const std::string whole = testing::readFileBytes(dir / "whole.png");
  // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the last 8 of the chunk
  // before it: its checksum and four bytes of data.
  testing::writeFileBytes(dir / "cut.png", whole.substr(0, whole.size() - 20));
  const Result<PalettePicture> cut = readPalettePng(dir / "cut.png");
  EXPECT_FALSE(cut.ok());
  EXPECT_FALSE(cut.error().empty());
}

TEST(ScreenPicture, GraphicsTextRoundTripsWithTheFontsPixels) {
  Screen screen(0xFFFFFFFFu);
  ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None);
  // The ground is 2 so that the cells of the text stand out: printing must set their unlit pixels
  // to 0, while everything around them stays 2.
  ASSERT_EQ(screen.fillBox(0, 0, 639, 479, 2), ErrorCode::None);
  ASSERT_EQ(screen.setColour(11), ErrorCode::None);
  ASSERT_EQ(screen.locate(4, 4), ErrorCode::None);
  const std::string text = "Instellingen:";
  ASSERT_EQ(screen.printText(text, false), ErrorCode::None);

  TempDir dir;
  const Result<void> status = writePalettePng(dir / "mode12.png", pictureOf(screen));
  ASSERT_TRUE(status.ok()) << status.error();
  const PalettePicture picture = readBack(dir / "mode12.png");
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  EXPECT_EQ(picture.paletteSize, 16);
  EXPECT_EQ(picture.palette[11], (Rgb{85, 255, 255}));
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Cells are 8 by 16 pixels and counted from 1: x 24 to 31 is column 4, y 48 to 63 is row 4.
      // The 13 characters thus cover x 24 to 127.
      const int column = x / 8 + 1, row = y / 16 + 1;
      int expected = 2;
      if (row == 4 && column >= 4 && column < 4 + static_cast<int>(text.size())) {
        const auto glyph =
            glyphRows(16, static_cast<std::uint8_t>(text[static_cast<std::size_t>(column - 4)]));
        // The top bit of a glyph row is its leftmost pixel: x = 25 tests 0x40.
        expected = (glyph[static_cast<std::size_t>(y % 16)] & (0x80u >> (x % 8))) != 0 ? 11 : 0;
      }
      // Stops at the first wrong pixel, as one shift of the picture could otherwise report
      // thousands.
      ASSERT_EQ(picture.pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(ScreenPicture, ModeThirteenKeepsItsColourNumbersAndPalette) {
  Screen screen(0xFFFFFFFFu);
  ASSERT_EQ(screen.setScreenMode(13), ErrorCode::None);
  // A line of one point in the last column and row, in a colour that needs all eight bits of an
  // index.
  ASSERT_EQ(screen.drawLine(319, 199, 319, 199, 200), ErrorCode::None);
  TempDir dir;
  ASSERT_TRUE(writePalettePng(dir / "mode13.png", pictureOf(screen)).ok());
  const PalettePicture picture = readBack(dir / "mode13.png");
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 200);
  EXPECT_EQ(picture.paletteSize, 256);
  EXPECT_EQ(picture.pixel(319, 199), 200);
  EXPECT_EQ(picture.palette, screen.palette());
}

// Each mode's picture keeps its own pixels and carries the pixel shape at which it fills a 4:3
// screen, as the window shows it: pHYs only where the pixels are not square.
TEST(ScreenPicture, CarriesThePixelShapeOfAFourByThreeScreen) {
  struct Case {
    int mode, width, height;
    PixelAspect aspect;
  };
  // The pixel's width to height is 4 * height / (3 * width): 320 by 200 gives 800 / 960 = 5 / 6,
  // and 640 by 350 gives 1400 / 1920 = 35 / 48.
  for (const Case& c :
       {Case{7, 320, 200, {5, 6}}, Case{8, 640, 200, {5, 12}}, Case{9, 640, 350, {35, 48}},
        Case{10, 640, 350, {35, 48}}, Case{11, 640, 480, {1, 1}}, Case{12, 640, 480, {1, 1}},
        Case{13, 320, 200, {5, 6}}}) {
    Screen screen(0xFFFFFFFFu);
    ASSERT_EQ(screen.setScreenMode(c.mode), ErrorCode::None);
    TempDir dir;
    ASSERT_TRUE(writePalettePng(dir / "shot.png", pictureOf(screen)).ok());
    const PalettePicture picture = readBack(dir / "shot.png");
    EXPECT_EQ(picture.width, c.width) << c.mode;
    EXPECT_EQ(picture.height, c.height) << c.mode;
    EXPECT_EQ(picture.aspect, c.aspect) << c.mode;
    // Chunk names stand uncompressed in the file, so a plain search finds them. Without the chunk
    // the picture must still read back as 1:1.
    const bool hasPhys = testing::readFileBytes(dir / "shot.png").find("pHYs") != std::string::npos;
    EXPECT_EQ(hasPhys, c.aspect.width != c.aspect.height) << c.mode;
  }
}

TEST(ScreenPicture, TextModeDrawsTheGridWithTheSixteenPixelFont) {
  Screen screen(0xFFFFFFFFu);
  ASSERT_EQ(screen.setColour(20, 1), ErrorCode::None);  // blinking red, shown steady
  // The last cell of the grid: column 80 starts at x = 79 * 8 = 632, row 25 at y = 24 * 16 = 384.
  ASSERT_EQ(screen.locate(25, 80), ErrorCode::None);
  ASSERT_EQ(screen.printText("A", false), ErrorCode::None);
  PalettePicture picture = pictureOf(screen);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 400);
  EXPECT_EQ(picture.paletteSize, 16);
  const auto glyph = glyphRows(16, 'A');
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool lit = (glyph[static_cast<std::size_t>(y)] & (0x80u >> x)) != 0;
      // Colour 20 is 16 + 4. Only the 4 may reach the picture, whose palette ends at 15.
      EXPECT_EQ(picture.pixel(632 + x, 384 + y), lit ? 4 : 1);
    }
  }
  // The ground colour 1 belongs to the printed cell alone.
  EXPECT_EQ(picture.pixel(0, 0), 0);

  // Text mode entered from mode 7 has 40 columns, so the picture is 40 * 8 = 320 wide and still 25
  // * 16 = 400 high.
  ASSERT_EQ(screen.setScreenMode(7), ErrorCode::None);
  ASSERT_EQ(screen.setScreenMode(0), ErrorCode::None);
  picture = pictureOf(screen);
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 400);
}

// A folder that cannot hold the picture (a file where it should be, or no folder at all) is told
// with the reason: the names after the stem are worth trying only when the stem's is taken.
TEST(KeptPicture, AFolderThatCannotHoldThePictureIsToldWithTheReason) {
  TempDir dir;
  testing::writeFileBytes(dir / "file", "mine");
  const Screen screen(0xFFFFFFFFu);
  const struct {
    std::filesystem::path folder;
    int error;
  } cases[] = {{dir / "file", ENOTDIR}, {dir / "missing", ENOENT}};
  for (const auto& c : cases) {
    const Result<std::filesystem::path> kept = keepPicture(screen, c.folder, "p", {".sh"});
    EXPECT_FALSE(kept) << c.folder;
    // The message names p.png, the first name tried, and not a numbered one. The reason comes from
    // strerror because its wording depends on the system.
    EXPECT_EQ(keptPictureMessage(kept), "could not save: " + (c.folder / "p.png").string() + ": " +
                                            std::strerror(c.error) + " (in " + c.folder.string() +
                                            ")");
  }
  // The failed attempts must neither change the file in the way nor create the folder.
  EXPECT_EQ(testing::readFileBytes(dir / "file"), "mine");
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
}  // namespace pluvaro
