// pluvaro-sim --movie: films decoded with the FFmpeg libraries and compared with the --shot
// pictures of the same moments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "support/config_bytes.hpp"
#include "support/decoded_film.hpp"
#include "support/shots.hpp"
#include "support/sim_run.hpp"
#include "support/tmux_session.hpp"

namespace pluvaro {
namespace {

using testing::DecodedFilm;
using testing::DecodedFrame;
using testing::decodeFilm;
using testing::loadShot;
using testing::readFileBytes;
using testing::runSim;
using testing::TempDir;

// A film of the defaults: the title screen, dismissed at 1 s; the picture in mode 12; the
// settings form from 3 s, where 13 is typed into the mode; from Esc at 4.5 s the picture in
// mode 13 (320 x 200, in the middle of the film's 640 x 480 at twice its size). A frame every
// 0.4 s, from 0 to 6.8 s; shots at four of those moments.
struct Moment {
  const char* name;
  const char* at;
  std::size_t frame;
};
const std::vector<Moment> moments = {
    {"intro", "0.4", 1}, {"picture", "2.4", 6}, {"form", "4", 10}, {"mode13", "6.8", 17}};
constexpr std::size_t framesInFilm = 18;

class MovieRunTest : public ::testing::Test {
 protected:
  // Makes the film `name` with the shots beside it; the run's standard error.
  std::string film(const std::string& name) {
    TempDir run;
    std::vector<std::string> args = {
        "--key",     "1=Space", "--key",   "3=F1",    "--type", "3.5=13",  "--key",
        "3.6=Enter", "--key",   "4.5=Esc", "--until", "7",      "--movie", (out / name).string()};
    for (const Moment& m : moments) {
      args.insert(args.end(),
                  {"--shot", std::string(m.at) + "=" + (out / m.name).string() + ".png"});
    }
    const auto result = runSim(run.path(), args);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    return result.err;
  }

  // The shot as the film shows it: enlarged by `factor` at (left, top) of a frame, zoomed as a
  // whole by `zoom`, black around it; in RGB.
  DecodedFrame expected(const std::string& shot, int zoom) {
    const PalettePicture picture = loadShot(out / (shot + ".png"));
    const int factor = picture.width == 320 ? 2 : 1;
    const int top = picture.width == 320 ? 40 : 0;
    DecodedFrame frame;
    frame.width = 640 * zoom;
    frame.height = 480 * zoom;
    frame.rgb.assign(static_cast<std::size_t>(frame.width) * frame.height * 3, 0);
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const int px = x / zoom / factor, py = (y / zoom - top) / factor;
        if (y / zoom < top || py >= picture.height || px >= picture.width) continue;
        const Rgb c = picture.palette[picture.pixel(px, py)];
        auto* rgb = frame.rgb.data() + (static_cast<std::size_t>(y) * frame.width + x) * 3;
        rgb[0] = c.red;
        rgb[1] = c.green;
        rgb[2] = c.blue;
      }
    }
    return frame;
  }

  TempDir out;
};

double psnr(const DecodedFrame& a, const DecodedFrame& b) {
  double squares = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) {
    const double d = double(a.rgb[i]) - double(b.rgb[i]);
    squares += d * d;
  }
  if (squares == 0) return INFINITY;
  return 10 * std::log10(255.0 * 255.0 * double(a.rgb.size()) / squares);
}

// The first pixel where the frames differ, for a message; "" when they are the same.
std::string firstDifference(const DecodedFrame& a, const DecodedFrame& b) {
  if (a.width != b.width || a.height != b.height) {
    return std::to_string(a.width) + "x" + std::to_string(a.height) + " against " +
           std::to_string(b.width) + "x" + std::to_string(b.height);
  }
  for (std::size_t i = 0; i < a.rgb.size(); ++i) {
    if (a.rgb[i] != b.rgb[i]) {
      const std::size_t pixel = i / 3;
      auto colour = [&](const DecodedFrame& f) {
        const std::uint8_t* c = f.rgb.data() + pixel * 3;
        return std::to_string(c[0]) + "/" + std::to_string(c[1]) + "/" + std::to_string(c[2]);
      };
      return "at (" + std::to_string(pixel % a.width) + ", " + std::to_string(pixel / a.width) +
             "): " + colour(a) + " against " + colour(b);
    }
  }
  return "";
}

// GIF keeps the palette's colours, WebM is lossless in RGB: both show every shot as it is.
TEST_F(MovieRunTest, GifAndWebmShowEveryShotToThePixel) {
  for (const auto& [name, codec, pixels] :
       {std::tuple{"film.gif", "gif", "bgra"}, std::tuple{"film.webm", "vp9", "gbrp"}}) {
    EXPECT_EQ(film(name), "") << "nothing on standard error when it is not a terminal";
    const DecodedFilm decoded = decodeFilm(out / name);
    ASSERT_EQ(decoded.error, "") << name;
    EXPECT_EQ(decoded.codec, codec);
    EXPECT_EQ(decoded.pixelFormat, pixels);
    ASSERT_EQ(decoded.frames.size(), framesInFilm) << name;
    for (const Moment& m : moments) {
      EXPECT_EQ(firstDifference(decoded.frames[m.frame], expected(m.name, 1)), "")
          << name << ": " << m.name;
    }
  }
}

TEST_F(MovieRunTest, AnMp4IsCloseToTheShotsAtTwiceTheirSizeAndKeepsSingleDots) {
  EXPECT_EQ(film("film.mp4"), "");
  const DecodedFilm decoded = decodeFilm(out / "film.mp4");
  ASSERT_EQ(decoded.error, "");
  EXPECT_EQ(decoded.codec, "h264");
  EXPECT_EQ(decoded.pixelFormat, "yuv420p");
  ASSERT_EQ(decoded.frames.size(), framesInFilm);
  for (const Moment& m : moments) {
    const DecodedFrame& frame = decoded.frames[m.frame];
    ASSERT_EQ(frame.width, 1280);
    ASSERT_EQ(frame.height, 960);
    EXPECT_GT(psnr(frame, expected(m.name, 2)), 40.0) << m.name;
  }

  // Dots of the picture with no lit pixel beside, above or below them (the trails' diagonal
  // steps): each shows in its own colour.
  const PalettePicture shot = loadShot(out / "picture.png");
  const DecodedFrame& frame = decoded.frames[6];
  int dots = 0;
  for (int y = 1; y + 1 < shot.height; ++y) {
    for (int x = 1; x + 1 < shot.width; ++x) {
      const bool alone = shot.pixel(x, y) != 0 && shot.pixel(x - 1, y) == 0 &&
                         shot.pixel(x + 1, y) == 0 && shot.pixel(x, y - 1) == 0 &&
                         shot.pixel(x, y + 1) == 0;
      if (!alone) continue;
      ++dots;
      const Rgb colour = shot.palette[shot.pixel(x, y)];
      const std::uint8_t* shown = frame.at(2 * x, 2 * y);
      EXPECT_NEAR(shown[0], colour.red, 48) << x << ", " << y;
      EXPECT_NEAR(shown[1], colour.green, 48) << x << ", " << y;
      EXPECT_NEAR(shown[2], colour.blue, 48) << x << ", " << y;
    }
  }
  EXPECT_GT(dots, 10) << "the picture should hold single dots";
}

// Mode 13 without the intro: every frame 320 x 200, whose pixels are 5:6 on a 4:3 screen.
TEST(MovieTimesTest, FramesFallAtTheirMomentsAndLastTheirShareOfASecond) {
  for (const char* name : {"film.gif", "film.webm", "film.mp4"}) {
    TempDir run, out;
    testing::writeFileBytes(run / "pluvaro.cfg", testing::quietConfigFile(" 13"));
    // From 1 s to 5 s, a frame every 2 / 10 s of virtual time: 21 frames of 0.1 s.
    const auto result =
        runSim(run.path(), {"--movie", (out / name).string(), "--movie-from", "1", "--movie-fps",
                            "10", "--movie-speed", "2", "--until", "5"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const DecodedFilm film = decodeFilm(out / name);
    ASSERT_EQ(film.error, "") << name;
    ASSERT_EQ(film.frames.size(), 21u) << name;
    for (std::size_t i = 0; i < film.frames.size(); ++i) {
      EXPECT_NEAR(film.frames[i].seconds - film.frames[0].seconds, 0.1 * double(i), 0.001)
          << name << " frame " << i;
    }
    EXPECT_NEAR(film.durationSeconds, 2.1, 0.011) << name;
    const int zoom = std::string(name) == "film.mp4" ? 2 : 1;
    EXPECT_EQ(film.frames[0].width, 320 * zoom) << name;
    EXPECT_EQ(film.frames[0].height, 200 * zoom) << name;
    if (std::string(name) == "film.gif") {
      // The logical screen's aspect byte: (width / height of a pixel) * 64 - 15.
      EXPECT_EQ(readFileBytes(out / name).at(12), 5 * 64 / 6 - 15);
    } else {
      // A film is shown 4:3 (WebM keeps a display width in whole pixels: 267 for 320 x 5 / 6).
      ASSERT_GT(film.sampleAspectHeight, 0) << name;
      const double shape = 320.0 * film.sampleAspectWidth / (200.0 * film.sampleAspectHeight);
      EXPECT_NEAR(shape, 4.0 / 3.0, 0.005) << name;
    }
  }
}

// --scale enlarges every frame as it enlarges the shots: each the unscaled film's frame with each
// pixel N x N, and the same pixel aspect.
TEST(MovieTimesTest, AScaledFilmIsTheFilmEnlarged) {
  TempDir out;
  std::vector<DecodedFilm> films;
  for (const char* scale : {"1", "3"}) {
    TempDir run;
    const auto file = out / (std::string(scale) + ".gif");
    const auto result = runSim(run.path(), {"--key", "1=Space", "--movie", file.string(), "--scale",
                                            scale, "--until", "2"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    films.push_back(decodeFilm(file));
    ASSERT_EQ(films.back().error, "") << scale;
  }
  const DecodedFilm &plain = films[0], &scaled = films[1];
  ASSERT_EQ(scaled.frames.size(), plain.frames.size());
  EXPECT_EQ(scaled.sampleAspectWidth * plain.sampleAspectHeight,
            plain.sampleAspectWidth * scaled.sampleAspectHeight);
  for (std::size_t i = 0; i < plain.frames.size(); ++i) {
    DecodedFrame enlarged = plain.frames[i];
    enlarged.width *= 3;
    enlarged.height *= 3;
    enlarged.rgb.resize(enlarged.rgb.size() * 9);
    for (int y = 0; y < enlarged.height; ++y) {
      for (int x = 0; x < enlarged.width; ++x) {
        const std::uint8_t* from = plain.frames[i].at(x / 3, y / 3);
        std::copy(from, from + 3,
                  enlarged.rgb.data() + (static_cast<std::size_t>(y) * enlarged.width + x) * 3);
      }
    }
    EXPECT_EQ(firstDifference(scaled.frames[i], enlarged), "") << "frame " << i;
  }
}

// With --square-pixels mode 13 (320 x 200, pixels 5:6) becomes 320 x 240 and fills the film's
// 640 x 480 at twice its size, as its shot of the same moment shows it, where it would otherwise
// be centred with a border; the film says its pixels are square.
TEST(MovieTimesTest, ASquarePixelFilmShowsMode13AsItsShot) {
  TempDir run, out;
  const auto result = runSim(
      run.path(), {"--key", "1=Space", "--key", "3=F1", "--type", "3.5=13", "--key", "3.6=Enter",
                   "--key", "4.5=Esc", "--until", "7", "--square-pixels", "--movie",
                   (out / "f.gif").string(), "--shot", "6.8=" + (out / "mode13.png").string()});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const DecodedFilm film = decodeFilm(out / "f.gif");
  ASSERT_EQ(film.error, "");
  ASSERT_EQ(film.frames.size(), framesInFilm);
  EXPECT_EQ(film.sampleAspectWidth, film.sampleAspectHeight);
  const PalettePicture shot = loadShot(out / "mode13.png");
  ASSERT_EQ(shot.width, 320);
  ASSERT_EQ(shot.height, 240);
  DecodedFrame expected;
  expected.width = 640;
  expected.height = 480;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const Rgb c = shot.palette[shot.pixel(x / 2, y / 2)];
      expected.rgb.insert(expected.rgb.end(), {c.red, c.green, c.blue});
    }
  }
  EXPECT_EQ(firstDifference(film.frames[17], expected), "");
}

TEST(MovieTimesTest, AFilmWhoseFirstFrameIsNeverReachedIsNotWritten) {
  TempDir run, out;
  // A film beginning after --until is refused before the run; Esc ends this one sooner.
  const auto result =
      runSim(run.path(), {"--movie", (out / "late.gif").string(), "--movie-from", "9", "--key",
                          "1=Space", "--key", "3=Esc", "--until", "20"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.err, "pluvaro-sim: warning: --movie " + (out / "late.gif").string() +
                            " not written: the run ended at 3 s, before its first frame at 9 s\n");
  EXPECT_FALSE(std::filesystem::exists(out / "late.gif"));
}

// On a terminal (the pseudo-terminal of script(1)), standard error shows the frames taken, then
// written, of those due, on one line that is rewritten.
TEST(MovieTimesTest, ATerminalIsShownTheProgress) {
  TempDir run, out;
  testing::writeFileBytes(run / "pluvaro.cfg", testing::quietConfigFile());
  const std::string command = testing::shellQuoted(PLUVARO_SIM_PATH) + " --dir " +
                              testing::shellQuoted(run.path().string()) + " --movie " +
                              testing::shellQuoted((out / "film.gif").string()) +
                              " --until 2 2>&1 >/dev/null";
  const auto result = testing::runProcess("/usr/bin/script", {"-qec", command, "/dev/null"});
  ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
  for (const char* step : {"\rpluvaro-sim: film.gif: frame 1 of 6 taken at 0.001 s\x1b[K",
                           "\rpluvaro-sim: film.gif: frame 6 of 6 taken at 2 s\x1b[K",
                           "\rpluvaro-sim: film.gif: frame 6 of 6 written\x1b[K"}) {
    EXPECT_NE(result.out.find(step), std::string::npos) << step << " in " << result.out;
  }
  EXPECT_TRUE(std::filesystem::exists(out / "film.gif"));
}

}  // namespace
}  // namespace pluvaro
