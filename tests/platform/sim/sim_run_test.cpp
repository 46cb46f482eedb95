// pluvaro-sim as a command: its arguments, and short runs of the program on the simulated PC.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/shared/png/palette_png.hpp"
#include "support/config_bytes.hpp"
#include "support/sim_run.hpp"

namespace pluvaro {
namespace {

using testing::readFileBytes;
using testing::runSim;
using testing::TempDir;

// A failed read marks the test as failed but does not stop it; the caller then gets an empty
// picture to go on with.
PalettePicture pictureIn(const std::filesystem::path& file) {
  Result<PalettePicture> reading = readPalettePng(file);
  if (!reading) ADD_FAILURE() << reading.error();
  return std::move(reading).valueOr(PalettePicture{});
}

// Lit means any palette index but 0, whatever colour the palette gives that index.
std::size_t litPixelsOf(const PalettePicture& picture) {
  return static_cast<std::size_t>(std::count_if(picture.indices.begin(), picture.indices.end(),
                                                [](std::uint8_t index) { return index != 0; }));
}

// A picture without pixels is not taken as cleared, so the empty one that pictureIn returns after
// a failed read cannot pass for a blank screen.
bool allZero(const PalettePicture& picture) {
  for (std::uint8_t index : picture.indices) {
    if (index != 0) return false;
  }
  return !picture.indices.empty();
}

TEST(SimRunTest, WrongArgumentsAreRefusedWithExitStatusTwoBeforeAnythingRuns) {
  // One command line and a fragment that its error message must contain; args[0] labels the
  // failures, so args must not be empty.
  struct Case {
    std::vector<std::string> args;
    std::string says;
    bool ofArguments = true;  // false: the arguments are right, what they name is not
  };
  // Several cases sit just past a limit: 24:00:00 is the first time after the day's last second,
  // 86400000001 us is one microsecond more than the 86400 s of a day, and 7 is one above the
  // largest scale. In the case of --movie-from 50 and --until 10 each value is well formed, and
  // only the two together are refused.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown argument \"--bogus\""},
      {{"extra"}, "unknown argument \"extra\""},
      {{"--until"}, "--until needs a value"},
      {{"--until", "-1"}, "is not a time in seconds"},
      {{"--until", "1e3"}, "is not a time in seconds"},
      {{"--until", "0.0000000001"}, "is not a time in seconds"},
      {{"--start", "24:00:00"}, "is not a time of day"},
      {{"--start", "12:00"}, "is not a time of day"},
      {{"--cost-us", "0"}, "--cost-us"},
      {{"--cost-us", "1.5555"}, "--cost-us"},
      {{"--cost-us", "0.0001"}, "--cost-us"},
      {{"--cost-us", "1=0"}, "--cost-us"},
      {{"--cost-us", "now=5"}, "is not a time in seconds"},
      {{"--jump", "1"}, "--jump needs T=SECONDS"},
      {{"--jump", "1=-2"}, "is not a time in seconds"},
      {{"--key", "1=#0:300"}, "unknown key name"},
      {{"--cost-us", "86400000001"}, "--cost-us"},
      {{"--key", "F1"}, "--key needs T=NAME"},
      {{"--key", "1=F13"}, "unknown key name \"F13\""},
      {{"--key", "soon=Esc"}, "is not a time in seconds"},
      {{"--type", "1=caf\xc3\xa9"}, "printable ASCII"},
      {{"--shot", "1="}, "--shot needs T=FILE.png"},
      {{"--shot", "later=x.png"}, "is not a time in seconds"},
      {{"--movie", "film.avi"}, "is not a film file: its name ends in .gif, .webm or .mp4"},
      {{"--movie", "f.gif", "--movie-fps", "0"}, "--movie-fps"},
      {{"--movie-speed", "2"}, "--movie-speed needs --movie FILE"},
      {{"--scale", "7"}, "is not a whole factor from 1 to 6"},
      {{"--movie", "f.gif", "--movie-from", "50", "--until", "10"}, "is after --until 10 s"},
      {{"--dir", "/nonexistent/pluvaro"}, "cannot enter --dir", false},
      {{"--movie", "/nonexistent/pluvaro/f.webm"},
       "--movie /nonexistent/pluvaro/f.webm: there is no directory /nonexistent/pluvaro",
       false},
  };
  for (const Case& c : cases) {
    // Each case has a directory of its own, so a file found in it at the end comes from that case.
    TempDir dir;
    const auto run = runSim(dir.path(), c.args);
    EXPECT_EQ(run.exitStatus, 2) << c.args[0];
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args[0] << ": " << run.err;
    // The first line break must be the last character. Empty output would pass here, as npos
    // equals 0 - 1 in std::size_t, but the check before this one already fails it.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.args[0] << ": one line: " << run.err;
    // Both sides are bools: the hint must end the line when the arguments are wrong and must be
    // missing when only the directory they name is.
    EXPECT_EQ(run.err.find("; try 'pluvaro-sim --help'\n") != std::string::npos, c.ofArguments)
        << run.err;
    // A run writes pluvaro.cfg into its directory, as the tests further down check, so an empty
    // directory shows that none was made.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << c.args[0] << ": something ran";
  }
}

TEST(SimRunTest, HelpDescribesEveryOption) {
  TempDir dir;
  const auto run = runSim(dir.path(), {"--help"});
  EXPECT_EQ(run.exitStatus, 0);
  // "--movie FILE" is sought with its value because a bare "--movie" would also be found inside
  // "--movie-from".
  for (const char* option :
       {"--dir", "--start", "--cost-us", "--jump", "--key", "--type", "--shot", "--movie FILE",
        "--movie-from", "--movie-fps", "--movie-speed", "--until", "--no-graphics", "--help"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(SimRunTest, AFirstRunShowsTheIntroAndIsStoppedByUntil) {
  TempDir dir, shots;
  // The first shot comes before the Space at 1 s, the end shot after it, and the last one is asked
  // for 1 ms after the run has stopped.
  const auto run =
      runSim(dir.path(), {"--until", "4", "--shot", "0.5=" + (shots / "intro.png").string(),
                          "--key", "1=Space", "--shot", "end=" + (shots / "end.png").string(),
                          "--shot", "4.001=" + (shots / "late.png").string()});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // The whole error output is compared, so any further warning fails the test. A shot that comes
  // too late is only warned about: the exit status stays 0.
  EXPECT_EQ(run.err, "pluvaro-sim: warning: --shot 4.001=" + (shots / "late.png").string() +
                         " not written: the run ended at 4 s, at its --until time\n");
  // The directory was empty before, so the run itself wrote this file.
  EXPECT_EQ(readFileBytes(dir / "pluvaro.cfg").size(), 27u);

  const PalettePicture intro = pictureIn(shots / "intro.png");
  // The size is asserted, not just expected, because the pixel reads after it need a picture of
  // that size.
  ASSERT_EQ(intro.width, 640);
  ASSERT_EQ(intro.height, 480);
  EXPECT_EQ(intro.pixel(49, 49), 1);  // the preview's frame in the default border colour
  EXPECT_EQ(intro.pixel(50, 50), 0);

  const PalettePicture end = pictureIn(shots / "end.png");
  EXPECT_EQ(end.width, 640);
  EXPECT_EQ(end.height, 480);
  // This is the pixel that had index 1 in the intro, so the frame has gone.
  EXPECT_EQ(end.pixel(49, 49), 0) << "the intro is gone";
  EXPECT_FALSE(std::filesystem::exists(shots / "late.png"));
}

TEST(SimRunTest, EscEndsTheProgramOnAClearedTextScreen) {
  TempDir dir, shots;
  // There is no --until here: the Esc at 3 s has to end the run, which leaves the shot at 10 s
  // without its moment.
  const auto run = runSim(dir.path(), {"--key", "1=Space", "--key", "3=Esc", "--shot",
                                       "end=" + (shots / "end.png").string(), "--shot",
                                       "10=" + (shots / "never.png").string()});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const PalettePicture end = pictureIn(shots / "end.png");
  EXPECT_EQ(end.width, 640);
  // 400 lines instead of the 480 of the graphics picture tell that the text screen is back.
  EXPECT_EQ(end.height, 400);
  EXPECT_TRUE(allZero(end));
  EXPECT_FALSE(std::filesystem::exists(shots / "never.png"));
  // The reason differs from that of a run cut off by --until: here the program ended by itself.
  EXPECT_EQ(run.err, "pluvaro-sim: warning: --shot 10=" + (shots / "never.png").string() +
                         " not written: the run ended at 3 s, when the program ended\n");
}

TEST(SimRunTest, WithoutGraphicsTheVideoMessageEndsTheRun) {
  TempDir dir, shots;
  // Neither a key nor --until is given, so the run has to come to its end unaided.
  const auto run =
      runSim(dir.path(), {"--no-graphics", "--shot", "end=" + (shots / "end.png").string()});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const PalettePicture end = pictureIn(shots / "end.png");
  EXPECT_EQ(end.width, 640);
  EXPECT_EQ(end.height, 400);
  // allZero is also false for an empty picture, but then pictureIn has already recorded the
  // failure.
  EXPECT_FALSE(allZero(end)) << "the message is on the text screen";
}

TEST(SimRunTest, RunsWithTheSameOptionsGiveTheSamePictures) {
  TempDir dir1, dir2, shots;
  // The clock starts 1.5 s before midnight and the run lasts 6 s, so the day changes while it is
  // under way.
  const std::vector<std::string> script = {
      "--start", "23:59:58.50", "--cost-us", "250",     "--type",
      "0.2=ab",  "--key",       "0.3=Enter", "--until", "6"};
  auto withShot = [&](const std::string& name) {
    std::vector<std::string> args = script;
    args.insert(args.end(), {"--shot", "end=" + (shots / name).string()});
    return args;
  };
  // The runs use separate directories; otherwise the second would start with the pluvaro.cfg that
  // the first one left.
  EXPECT_EQ(runSim(dir1.path(), withShot("one.png")).exitStatus, 0);
  EXPECT_EQ(runSim(dir2.path(), withShot("two.png")).exitStatus, 0);
  const std::string one = readFileBytes(shots / "one.png");
  // Without this check two empty files would count as the same picture.
  EXPECT_FALSE(one.empty());
  EXPECT_EQ(one, readFileBytes(shots / "two.png"));
}

// A cost changed at time 0 is the cost from the start; a change of cost and a jump of the clock
// change the picture that a moment shows.
// --scale and --square-pixels: each shot is the unscaled one with each pixel the nearest of the
// enlarged picture's, the palette kept, and a pixel aspect that keeps the 4:3 shape. The script
// shows the picture in mode 12 (640 x 480, square pixels) at 2.4 s and, after the settings form
// chose mode 13, in 320 x 200 (pixels 5:6) at 6.8 s.
TEST(SimRunTest, ScaledShotsAreTheShotsEnlargedByNearestNeighbour) {
  // The options of one run and what its two shots must measure; in mode 12 the aspect is the
  // default one in every case, so only that of mode 13 is listed.
  struct Scaled {
    std::vector<std::string> options;
    int mode12Width, mode12Height, mode13Width, mode13Height;
    PixelAspect mode13Aspect;
  };
  // The case without options must stay first, as its shots are the reference for all the others.
  // Square pixels turn the 200 lines of mode 13 into 200 * 6 / 5 = 240, and 320 x 240 is 4:3.
  // Scaling by 3 alone gives 960 x 600 and leaves the aspect at 5:6.
  const std::vector<Scaled> cases = {
      {{}, 640, 480, 320, 200, {5, 6}},
      {{"--scale", "3"}, 1920, 1440, 960, 600, {5, 6}},
      {{"--square-pixels"}, 640, 480, 320, 240, {1, 1}},
      {{"--scale", "2", "--square-pixels"}, 1280, 960, 640, 480, {1, 1}},
  };
  // One pair for each case, in the order of the cases: the mode 12 shot, then the mode 13 shot.
  std::vector<std::pair<PalettePicture, PalettePicture>> shots;
  for (const Scaled& c : cases) {
    TempDir dir, out;
    std::vector<std::string> args = {"--key",   "1=Space",
                                     "--key",   "3=F1",
                                     "--type",  "3.5=13",
                                     "--key",   "3.6=Enter",
                                     "--key",   "4.5=Esc",
                                     "--shot",  "2.4=" + (out / "12.png").string(),
                                     "--shot",  "6.8=" + (out / "13.png").string(),
                                     "--until", "7"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto run = runSim(dir.path(), args);
    // Stopping here keeps shots as long as cases, which the indexing by i in the loop below relies
    // on.
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    shots.emplace_back(pictureIn(out / "12.png"), pictureIn(out / "13.png"));
  }
  const auto& [plain12, plain13] = shots[0];
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Scaled& c = cases[i];
    const std::string name = ::testing::PrintToString(c.options);
    // The tuples hold pointers, so no picture is copied. For the first case both pointers name the
    // same picture, and only its size and aspect are really tested.
    for (const auto& [plain, scaled, width, height, aspect] :
         {std::tuple{&plain12, &shots[i].first, c.mode12Width, c.mode12Height, PixelAspect{}},
          std::tuple{&plain13, &shots[i].second, c.mode13Width, c.mode13Height, c.mode13Aspect}}) {
      // The loops below read every pixel up to this width and height, so a wrong size must end the
      // test first.
      ASSERT_EQ(scaled->width, width) << name;
      ASSERT_EQ(scaled->height, height) << name;
      EXPECT_EQ(scaled->aspect, aspect) << name;
      EXPECT_EQ(scaled->paletteSize, plain->paletteSize) << name;
      EXPECT_EQ(scaled->palette, plain->palette) << name;
      // Wrong pixels are counted and reported once; a check for each could print 1920 * 1440
      // failures.
      int wrong = 0;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          wrong += scaled->pixel(x, y) !=
                   plain->pixel(x * plain->width / width, y * plain->height / height);
        }
      }
      EXPECT_EQ(wrong, 0) << name << " " << width << "x" << height;
    }
  }
  // A blank picture would pass all the comparisons above.
  EXPECT_GT(litPixelsOf(plain13), 0u) << "mode 13 shows the picture";
}

TEST(SimRunTest, CostChangesAndJumpsAtTheirMoments) {
  TempDir shots;
  // Runs the program in a new directory with the given options before the common ones and returns
  // the bytes of its shot. The shots share one directory, so each call needs another name.
  const auto picture = [&](const std::string& name, std::vector<std::string> args) {
    TempDir runDir;
    // The shot is 15.625 us after 6 s, a quarter of the 62.5 us cost; 6 s is exactly 96000 times
    // that cost.
    args.insert(args.end(), {"--key", "1=Space", "--shot", "6.000015625=" + (shots / name).string(),
                             "--until", "6.1"});
    const auto run = runSim(runDir.path(), args);
    EXPECT_EQ(run.exitStatus, 0) << name << ": " << run.err;
    return readFileBytes(shots / name);
  };
  const std::string fast = picture("fast.png", {"--cost-us", "62.5"});
  // The comparisons below mean something only if there is a picture to compare with.
  EXPECT_FALSE(fast.empty());
  EXPECT_EQ(picture("changed.png", {"--cost-us", "0=62.5"}), fast);
  // From 3 s on the cost is the same as in the fast run, so the difference made in the first 3 s
  // must still show at 6 s.
  EXPECT_NE(picture("later.png", {"--cost-us", "3=62.5"}), fast);
  EXPECT_NE(picture("jumped.png", {"--cost-us", "62.5", "--jump", "2=0.5"}), fast);
}

TEST(SimRunTest, ShotFilesAreRelativeToTheStartingDirectoryNotToDir) {
  TempDir start, dir;
  const auto previous = std::filesystem::current_path();
  // The working directory belongs to the whole test process, and the child inherits it. It is set
  // back straight after the run, before the checks and before the temporary directory is removed.
  std::filesystem::current_path(start.path());
  const auto run = runSim(dir.path(), {"--until", "0.1", "--shot", "end=relative.png"});
  std::filesystem::current_path(previous);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(start / "relative.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "relative.png"));
}

// A screenshot whose folder is missing is refused before the run, its name repeated escaped (no
// control sequence of it reaches the terminal); one whose writing fails (on a full disk) fails
// the run, and an older picture of that name stays as it was.
TEST(SimRunTest, AShotThatCannotBeWrittenIsRefusedOrFailsTheRun) {
  TempDir dir;
  // The name contains ESC [2J, the terminal sequence that clears the screen, and its folder does
  // not exist.
  const auto hostile = runSim(dir.path(), {"--until", "0.1", "--shot",
                                           "end=" + (dir / "missing" / "\x1b[2J.png").string()});
  EXPECT_EQ(hostile.exitStatus, 2);
  EXPECT_EQ(hostile.err.find('\x1b'), std::string::npos) << hostile.err;
  EXPECT_NE(hostile.err.find("\\e[2J.png: there is no directory "), std::string::npos)
      << hostile.err;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the run was made";

  // These files come after the check for an empty directory, which they would break.
  testing::writeFileBytes(dir / "pluvaro.cfg", testing::quietConfigFile());
  testing::writeFileBytes(dir / "end.png", "an older picture");
  const auto full =
      testing::runOnFullDisk(PLUVARO_SIM_PATH, {"--dir", dir.path().string(), "--until", "0.1",
                                                "--shot", "end=" + (dir / "end.png").string()});
  // Status 1 is a run that failed; status 2, above, is one refused before it began.
  EXPECT_EQ(full.exitStatus, 1);
  EXPECT_NE(full.err.find("cannot write a screenshot: " + (dir / "end.png").string()),
            std::string::npos)
      << full.err;
  EXPECT_EQ(readFileBytes(dir / "end.png"), "an older picture");
  // Just pluvaro.cfg and end.png may be there; a third name would be a leftover of the failed
  // write.
  std::size_t names = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++names;
  EXPECT_EQ(names, 2u) << "no temporary file is left behind";
}

// A bare run keeps no picture for an hour of virtual time: it says so, and where pluvaro.cfg
// goes. A run with its own --until is taken as meant.
TEST(SimRunTest, ABareRunSaysItKeepsNoPicture) {
  testing::TempDir dir;
  const testing::RunResult bare = testing::runSim(dir.path(), {});
  EXPECT_EQ(bare.exitStatus, 0) << bare.err;
  // The 3600 seconds are the hour after which a run without --until ends; the note does not change
  // the exit status.
  EXPECT_EQ(bare.err,
            "pluvaro-sim: note: no --shot and no --movie, so this run of 3600 virtual "
            "seconds keeps no picture; it reads and writes pluvaro.cfg in " +
                dir.path().string() + " ('pluvaro-sim --help' lists the options)\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "pluvaro.cfg"));
  // This run keeps no picture either, so --until alone is enough to silence the note.
  const testing::RunResult meant = testing::runSim(dir.path(), {"--until", "1"});
  EXPECT_EQ(meant.err, "");
}

}  // namespace
}  // namespace pluvaro
