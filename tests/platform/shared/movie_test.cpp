// A film's parts that decide: when its frames fall, where a picture lands on the frame, the
// pixel aspect, the kept frames and the formats by name.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/shared/movie/movie_canvas.hpp"
#include "platform/shared/movie/movie_format.hpp"
#include "platform/shared/movie/movie_frames.hpp"
#include "platform/shared/movie/movie_timing.hpp"

namespace pluvaro {
namespace {

// Checks the pure calculations and the frame store behind a film, with no device or clock: inputs
// and expected values are written out as literals or small tables. The timing tests turn a frame
// index into a moment and an end moment back into a frame count, and the two must agree to the
// nanosecond. The canvas tests place a picture on a larger frame and derive the shape of its
// pixels. The store test adds every picture first and then reads them back in the same order
// through a reader. The last test picks a format from a file name.
constexpr std::uint64_t second = 1'000'000'000;

TEST(MovieTiming, FramesFallAtFixedMomentsWithoutDrift) {
  struct Case {
    MovieTiming timing;
    std::uint64_t index, atNanos;
  };
  // A timing is the start in nanoseconds, the frames per second and the speed in thousandths, so
  // 10'000 is ten times. The fourth case gives 3 s + 2 × 10 / 25 s = 3.8 s. Rounding must come
  // after multiplying by the index: adding up a rounded 33'333'333 ns thirty million times would
  // end 10 ms short of 1'000'000 s.
  const std::vector<Case> cases = {
      {{}, 0, 0},                                    // 25 frames a second, 10 times faster
      {{}, 1, 400'000'000},                          // a frame every 0.4 virtual seconds
      {{}, 625, 250 * second},                       // the 250 s of a picture: 626 frames
      {{3 * second, 25, 10'000}, 2, 3'800'000'000},  // from 3 s on
      {{0, 30, 1'000}, 1, 33'333'333},               // 1/30 s, rounded down
      {{0, 30, 1'000}, 2, 66'666'666},
      {{0, 30, 1'000}, 30'000'000, 1'000'000 * second},  // no error piles up
      {{0, 100, 1}, 1, 10'000},                          // the shortest interval: 10 microseconds
      {{0, 1, 1'000'000}, 1, 1000 * second},             // the longest: 1000 s
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.timing.frameAtNanos(c.index), c.atNanos) << c.index;
  }
}

TEST(MovieTiming, FramesUntilCountsTheMomentsAtOrBeforeTheEnd) {
  const MovieTiming defaults;
  EXPECT_EQ(defaults.framesUntil(0), 1u);
  EXPECT_EQ(defaults.framesUntil(399'999'999), 1u);
  EXPECT_EQ(defaults.framesUntil(400'000'000), 2u);
  EXPECT_EQ(defaults.framesUntil(250 * second), 626u);
  const MovieTiming late{5 * second, 10, 2'000};
  // An end before the start gives no frames; an unsigned subtraction made without that check would
  // wrap round.
  EXPECT_EQ(late.framesUntil(4 * second), 0u);
  EXPECT_EQ(late.framesUntil(5 * second), 1u);
  // Frames lie 2 / 10 = 0.2 s apart, so the 2 s after the start hold ten intervals and eleven
  // frames, the one at the start included.
  EXPECT_EQ(late.framesUntil(7 * second), 11u);
  const MovieTiming thirds{0, 30, 1'000};
  EXPECT_EQ(thirds.framesUntil(66'666'665), 2u);
  // Frame 2 falls at 66'666'666.67 ns before rounding. The count must use the rounded moment, or
  // this end would miss a frame that frameAtNanos places on it.
  EXPECT_EQ(thirds.framesUntil(66'666'666), 3u);
  // The count exceeds 32 bits, and the end in nanoseconds times 30 would overflow 64 bits.
  EXPECT_EQ(thirds.framesUntil(1'000'000'000 * second), 30'000'000'001u);
}

TEST(MovieCanvas, ASmallerPictureIsEnlargedByAWholeFactorAndCentred) {
  struct Case {
    PictureSize picture, canvas;
    CanvasPlacement placement;
  };
  // The factor is the smaller of the two whole quotients: 320 x 200 on 640 x 350 gives min(2, 1) =
  // 1, and the margins are halved to (160, 75).
  const std::vector<Case> cases = {
      {{640, 480}, {640, 480}, {1, 0, 0}},
      {{320, 200}, {640, 480}, {2, 0, 40}},  // mode 13 in a film that showed the settings form
      {{640, 350}, {640, 480}, {1, 0, 65}},
      {{640, 200}, {640, 480}, {1, 0, 140}},   // twice as high would not fit
      {{320, 400}, {640, 480}, {1, 160, 40}},  // the 40-column text screen
      {{320, 200}, {640, 400}, {2, 0, 0}},
      {{320, 200}, {640, 350}, {1, 160, 75}},
      {{640, 350}, {640, 400}, {1, 0, 25}},
  };
  for (const Case& c : cases) {
    const CanvasPlacement placement = placeOnCanvas(c.picture, c.canvas);
    EXPECT_EQ(placement.factor, c.placement.factor) << c.picture.width << 'x' << c.picture.height;
    EXPECT_EQ(placement.x, c.placement.x) << c.picture.width << 'x' << c.picture.height;
    EXPECT_EQ(placement.y, c.placement.y) << c.picture.width << 'x' << c.picture.height;
  }
}

TEST(MovieCanvas, TheFrameHoldsThePictureEnlargedWithColourZeroAround) {
  PalettePicture picture;
  picture.width = 2;
  picture.height = 1;
  picture.indices = {5, 7};
  picture.paletteSize = 16;
  picture.palette[5] = {1, 2, 3};
  // On a 5 x 4 canvas the factor is 2, at (0, 1); zoomed by 2 more, each pixel is 4 x 4.
  const PalettePicture frame = canvasFrame(picture, {5, 4}, 2);
  ASSERT_EQ(frame.width, 10);
  ASSERT_EQ(frame.height, 8);
  EXPECT_EQ(frame.paletteSize, 16);
  EXPECT_EQ(frame.palette[5], (Rgb{1, 2, 3}));
  std::vector<std::uint8_t> expected(80, 0);
  // Zooming doubles the offset (0, 1) to (0, 2) and the 4 x 2 enlarged picture to 8 x 4. The spare
  // canvas column stays on the right, as columns 8 and 9.
  for (int y = 2; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) expected[static_cast<std::size_t>(y) * 10 + x] = x < 4 ? 5 : 7;
  }
  EXPECT_EQ(frame.indices, expected);
}

// A pixel's width to height is 4 × height : 3 × width in lowest terms; 640 x 350 gives 1400 : 1920
// = 35 : 48.
TEST(MovieCanvas, ThePixelAspectMakesTheFrameFillAFourByThreeScreen) {
  EXPECT_EQ(fourByThreePixelAspect({640, 480}), (PixelAspect{1, 1}));
  EXPECT_EQ(fourByThreePixelAspect({320, 200}), (PixelAspect{5, 6}));
  EXPECT_EQ(fourByThreePixelAspect({640, 200}), (PixelAspect{5, 12}));
  EXPECT_EQ(fourByThreePixelAspect({640, 350}), (PixelAspect{35, 48}));
  EXPECT_EQ(fourByThreePixelAspect({640, 400}), (PixelAspect{5, 6}));
  EXPECT_EQ(fourByThreePixelAspect({1280, 960}), (PixelAspect{1, 1}));
}

PalettePicture filled(int width, int height, std::uint8_t index, int paletteSize) {
  PalettePicture picture;
  picture.width = width;
  picture.height = height;
  picture.indices.assign(static_cast<std::size_t>(width) * height, index);
  picture.palette = defaultPalette(paletteSize == 256 ? 13 : 12);
  picture.paletteSize = paletteSize;
  return picture;
}

TEST(MovieFrames, FramesComeBackUnchangedThroughChangesOfSizeAndPalette) {
  std::vector<PalettePicture> pictures = {filled(640, 480, 0, 16),  filled(640, 480, 0, 16),
                                          filled(320, 200, 9, 256), filled(320, 200, 9, 256),
                                          filled(640, 350, 3, 16),  filled(640, 480, 7, 16)};
  pictures[1].indices[1234] = 15;  // one dot drawn
  pictures[3].indices[0] = 200;
  pictures[3].palette[200] = {1, 2, 3};  // the same size in another palette
  // 640 x 350 to 640 x 480: the width alone does not make the same size.
  MovieFrames frames;
  for (const PalettePicture& picture : pictures) frames.add(picture);
  EXPECT_EQ(frames.count(), pictures.size());
  EXPECT_EQ(frames.largest(), (PictureSize{640, 480}));
  EXPECT_LT(frames.storedBytes(), 20'000u) << "mostly repeated pixels are kept small";

  MovieFrames::Reader reader(frames);
  for (const PalettePicture& picture : pictures) {
    ASSERT_FALSE(reader.done());
    const PalettePicture& back = reader.next();
    EXPECT_EQ(back.width, picture.width);
    EXPECT_EQ(back.height, picture.height);
    EXPECT_EQ(back.indices, picture.indices);
    EXPECT_EQ(back.palette, picture.palette);
    EXPECT_EQ(back.paletteSize, picture.paletteSize);
  }
  EXPECT_TRUE(reader.done());
}

TEST(MovieFormat, TheExtensionNamesTheFormat) {
  EXPECT_EQ(movieFormatOf("growth.gif"), MovieFormat::Gif);
  EXPECT_EQ(movieFormatOf("/tmp/a.b/Growth.WebM"), MovieFormat::Webm);
  EXPECT_EQ(movieFormatOf("film.MP4"), MovieFormat::Mp4);
  // Only a final extension after a dot counts, in either case of letters: a bare "gif", an earlier
  // ".gif" and a trailing slash give no format.
  for (const char* other : {"film.avi", "film", "gif", ".gif.png", "film.mp4/"}) {
    EXPECT_EQ(movieFormatOf(other), std::nullopt) << other;
  }
}

}  // namespace
}  // namespace pluvaro
