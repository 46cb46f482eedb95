// The intro screen in whole runs of pluvaro-sim: what it shows once its preview has stood still,
// and that the keys which dismiss it do nothing more.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "intro_texts.hpp"
#include "platform/shared/png/palette_png.hpp"
#include "support/sim_run.hpp"
#include "support/text_cells.hpp"

namespace pluvaro {
namespace {

PalettePicture picture(const std::filesystem::path& file) {
  Result<PalettePicture> reading = readPalettePng(file);
  EXPECT_TRUE(reading.ok()) << file << ": " << reading.error();
  return std::move(reading).valueOr(PalettePicture{});
}

TEST(IntroRun, StandsStillAfterItsPreviewWithTextsAndFrame) {
  testing::TempDir dir;
  // The default settings with border colour 4; the border itself is off.
  testing::writeFileBytes(dir / "pluvaro.cfg",
                          std::string(" 12\0 1 \0 2 \0 0 \0N  \0 4 \0J  ", 27));
  auto shot = [&](std::string_view time, const std::string& name) {
    return std::string(time) + "=" + (dir / name).string();
  };
  // The preview's 1000 steps take a second.
  const testing::RunResult result = testing::runSim(
      dir.path(),
      {"--shot", shot("2.5", "frozen.png"), "--shot", shot("3.5", "still.png"), "--until", "4"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;

  const PalettePicture frozen = picture(dir / "frozen.png");
  ASSERT_EQ(frozen.width, 640);
  ASSERT_EQ(frozen.height, 480);
  EXPECT_EQ(frozen.indices, picture(dir / "still.png").indices);
  for (const auto& t : testing::introTexts) {
    EXPECT_TRUE(testing::textShows(frozen, 16, t.row, t.column, t.text, 11));
  }
  // The frame in the border colour, the black gap inside it, and the preview's dots within.
  for (int x = 49; x <= 151; ++x) {
    EXPECT_EQ(frozen.pixel(x, 49), 4) << x;
    EXPECT_EQ(frozen.pixel(x, 141), 4) << x;
  }
  for (int y = 49; y <= 141; ++y) {
    EXPECT_EQ(frozen.pixel(49, y), 4) << y;
    EXPECT_EQ(frozen.pixel(151, y), 4) << y;
  }
  for (int x = 50; x <= 150; ++x) {
    EXPECT_EQ(frozen.pixel(x, 50), 0) << x;
    EXPECT_EQ(frozen.pixel(x, 140), 0) << x;
  }
  for (int y = 50; y <= 140; ++y) {
    EXPECT_EQ(frozen.pixel(50, y), 0) << y;
    EXPECT_EQ(frozen.pixel(150, y), 0) << y;
  }
  bool dotInWindow = false;
  for (int y = 51; y <= 139; ++y) {
    for (int x = 51; x <= 149; ++x) dotInWindow = dotInWindow || frozen.pixel(x, y) != 0;
  }
  EXPECT_TRUE(dotInWindow);
}

// The key that ends the intro, and every key typed with it, is swallowed: the first picture runs
// in the configured mode 13 (320 x 200) instead of the settings form (640 x 480) or the text
// screen left by Esc.
TEST(IntroRun, NoKeyTypedOnTheIntroReachesTheMainLoop) {
  const std::vector<std::vector<std::string>> keyRuns = {
      {"F1"}, {"Esc"}, {"a", "F1"}, {"a", "Esc"}, {"Enter", "Esc", "F1", "Esc"}};
  for (const auto& keys : keyRuns) {
    testing::TempDir dir;
    testing::writeFileBytes(dir / "pluvaro.cfg",
                            std::string(" 13\0 1 \0 2 \0 0 \0N  \0 1 \0J  ", 27));
    std::vector<std::string> args{"--shot", "end=" + (dir / "end.png").string(), "--until", "6"};
    for (const std::string& key : keys) args.insert(args.end(), {"--key", "2=" + key});
    const testing::RunResult result = testing::runSim(dir.path(), args);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const PalettePicture end = picture(dir / "end.png");
    EXPECT_EQ(end.width, 320) << keys.front() << ", " << keys.size() << " keys";
    EXPECT_EQ(end.height, 200) << keys.front() << ", " << keys.size() << " keys";
    EXPECT_TRUE(std::any_of(end.indices.begin(), end.indices.end(),
                            [](std::uint8_t index) { return index != 0; }));
  }
}

}  // namespace
}  // namespace pluvaro
