// The intro screen on a machine of its own: its texts and frame, the preview's starting values
// and random draws, and how a key ends it.
#include "intro/intro.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "intro_texts.hpp"
#include "services/host.hpp"
#include "support/text_cells.hpp"

namespace pluvaro {
namespace {

// Types the given keys at the start of a chosen key poll (counted from 1), so that a test can
// press a key while the preview runs or after it has stopped.
class PollScriptHost final : public Host {
 public:
  void attach(HostLink link) override { link_.emplace(link); }
  bool canShowMode(int) const override { return graphics; }
  void beforeTimedOperation() override {
    micros += 1000;
    if (isPoll && ++polls == keyPoll) {
      for (const KeyText& key : keysAtPoll) link_->keys.push(key);
    }
    link_->attention.store(true, std::memory_order_relaxed);
  }
  void service() override {}
  std::uint64_t timeOfDayMicros() override { return 43'200'000'000ULL + micros; }
  std::uint64_t monotonicMicros() override { return micros; }
  void idle() override {}

  bool graphics = true;
  bool isPoll = true;  // the intro never reads the clock: every timed operation is a key poll
  std::uint64_t micros = 0;
  int polls = 0;
  int keyPoll = 1;
  std::vector<KeyText> keysAtPoll{keys::Esc};

 private:
  std::optional<HostLink> link_;
};

// Any failure while the intro runs is taken up by the video message, as at start-up.
struct VideoMessageShown {};
class RecordingTraps final : public TrapActions {
 public:
  void writeDefaultSettings() override {}
  [[noreturn]] void showVideoMessage() override { throw VideoMessageShown{}; }
};

class IntroTest : public ::testing::Test {
 protected:
  IntroTest() {
    machine.setTrapActions(&traps);
    machine.trap.inForce = ErrorTrap::VideoMessage;
    settings.borderColour = 4;
  }
  void openScreen() {
    ASSERT_TRUE(machine.screen.setScreenMode(12) == ErrorCode::None);
    ASSERT_TRUE(machine.screen.clearScreen() == ErrorCode::None);
  }
  const ScreenState& screen() const { return machine.screen.state(); }

  PollScriptHost host;
  RecordingTraps traps;
  Machine machine{host};
  Settings settings;
  GeneratorState generator;
};

TEST_F(IntroTest, ShowsItsTextsBesideAFramedPreviewWindow) {
  openScreen();
  showIntro(machine, settings, generator);

  for (const auto& t : testing::introTexts) {
    EXPECT_TRUE(testing::textShows(screen(), 16, t.row, t.column, t.text, 11));
  }
  // The motto is printed without a line end: the cursor stays behind it.
  EXPECT_EQ(screen().cursorRow, 25);
  EXPECT_EQ(screen().cursorColumn, 66);

  // A frame in the border colour on (49, 49)-(151, 141), a black gap inside it on
  // (50, 50)-(150, 140), and the drawing area (51, 51)-(149, 139) with its origin at the corner.
  auto onRectangle = [](int x, int y, int left, int top, int right, int bottom) {
    const bool inside = x >= left && x <= right && y >= top && y <= bottom;
    return inside && (x == left || x == right || y == top || y == bottom);
  };
  for (int y = 47; y <= 143; ++y) {
    for (int x = 47; x <= 153; ++x) {
      if (onRectangle(x, y, 49, 49, 151, 141)) {
        EXPECT_EQ(screen().pixel(x, y), 4) << x << ", " << y;
      } else if (onRectangle(x, y, 50, 50, 150, 140) || onRectangle(x, y, 48, 48, 152, 142)) {
        EXPECT_EQ(screen().pixel(x, y), 0) << x << ", " << y;
      }
    }
  }
  EXPECT_TRUE(screen().viewportActive);
  EXPECT_EQ(screen().clipLeft, 51);
  EXPECT_EQ(screen().clipTop, 51);
  EXPECT_EQ(screen().clipRight, 149);
  EXPECT_EQ(screen().clipBottom, 139);
  EXPECT_EQ(screen().originX, 51);
  EXPECT_EQ(screen().originY, 51);
}

// The positions come from ten random numbers, x then y for fields 1 to 5; every preview step
// then takes one direction per field and one more that is dropped.
TEST_F(IntroTest, PreviewStartsFromTenRandomNumbersAndStepsFiveFields) {
  openScreen();
  RandomGenerator expectedRandom;
  std::int16_t x[6], y[6];
  for (int i = 1; i <= 5; ++i) {
    x[i] = static_cast<std::int16_t>(
        std::nearbyint(std::floor(expectedRandom.nextRandom() * 640.0) / 4));
    y[i] = static_cast<std::int16_t>(
        std::nearbyint(std::floor(expectedRandom.nextRandom() * 480.0) / 4));
  }
  for (int i = 1; i <= 5; ++i) {
    const int direction = static_cast<int>(std::floor(4.0 * expectedRandom.nextRandom()));
    x[i] = static_cast<std::int16_t>(x[i] + (direction % 2 == 1 ? 2 : -2));
    y[i] = static_cast<std::int16_t>(y[i] + (direction >= 2 ? 2 : -2));
  }
  expectedRandom.nextRandom();

  host.keyPoll = 1;  // a key waits already: the preview makes one step
  showIntro(machine, settings, generator);

  EXPECT_EQ(machine.random.randomSeed, expectedRandom.randomSeed);
  for (int i = 1; i <= 5; ++i) {
    const PixelField& field = generator.pixelFields[static_cast<std::size_t>(i)];
    EXPECT_EQ(field.x, x[i]) << "field " << i;
    EXPECT_EQ(field.y, y[i]) << "field " << i;
    EXPECT_EQ(field.grain, 2) << "field " << i;
    // Each dot is drawn in colour 1, relative to the window's corner, unless it is out of sight.
    if (field.x <= 98 && field.y <= 88 && field.x >= 0 && field.y >= 0) {
      EXPECT_EQ(screen().pixel(field.x + 51, field.y + 51), 1) << "field " << i;
    }
  }
  EXPECT_EQ(settings.fieldCount, 5);
  EXPECT_EQ(settings.maxGrain, 1);
  EXPECT_EQ(generator.width, 640);
  EXPECT_EQ(generator.height, 480);
  EXPECT_EQ(generator.colourCount, 15);
  EXPECT_EQ(generator.recolourAfter, 1000.0f);
  EXPECT_EQ(generator.currentColour, 2);
}

// A key ends the preview after the current step; after 1000 steps the preview stands still.
// Keys typed ahead are all swallowed.
TEST_F(IntroTest, AKeyEndsThePreviewAndEveryWaitingKeyIsSwallowed) {
  const struct {
    int keyPoll;
    int steps;
  } cases[] = {{10, 10}, {999, 999}, {1000, 1000}, {1001, 1000}, {2500, 1000}};
  for (const auto& c : cases) {
    PollScriptHost scriptHost;
    scriptHost.keyPoll = c.keyPoll;
    scriptHost.keysAtPoll = {keys::F1, keys::Esc, KeyText::character('a'), keys::Enter};
    Machine m{scriptHost};
    m.setTrapActions(&traps);
    m.trap.inForce = ErrorTrap::VideoMessage;
    ASSERT_TRUE(m.screen.setScreenMode(12) == ErrorCode::None);
    Settings s;
    GeneratorState g;
    showIntro(m, s, g);

    RandomGenerator expected;
    for (int i = 0; i < 10 + 6 * c.steps; ++i) expected.nextRandom();
    EXPECT_EQ(m.random.randomSeed, expected.randomSeed) << "key at poll " << c.keyPoll;
    EXPECT_TRUE(m.keys.empty()) << "key at poll " << c.keyPoll;
    // The colours run 1 to 14.
    EXPECT_EQ(g.currentColour, 1 + c.steps % 14) << "key at poll " << c.keyPoll;
    // The drain polls once more for each key left waiting and once to find none.
    EXPECT_EQ(scriptHost.polls, c.keyPoll + 4) << "key at poll " << c.keyPoll;
  }
}

// Everything the intro does goes to the error trap in force, which at start-up shows the video
// message: in the text mode its viewports fail.
TEST_F(IntroTest, AFailingOperationGoesToTheTrapInForce) {
  ASSERT_TRUE(machine.screen.setScreenMode(0) == ErrorCode::None);
  EXPECT_THROW(showIntro(machine, settings, generator), VideoMessageShown);
}

}  // namespace
}  // namespace pluvaro
