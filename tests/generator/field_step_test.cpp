#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "generator/generator.hpp"
#include "generator_fixture.hpp"
#include "services/unwind.hpp"

namespace pluvaro::testing {
namespace {

class FieldStepTest : public GeneratorTest {
 protected:
  FieldStepTest() {
    state.width = 640;
    state.height = 480;
    state.currentColour = 5;
  }

  // Steps one field from (x, y) with the given grain in the given direction.
  void stepOne(std::int16_t x, std::int16_t y, std::int16_t grain, int direction) {
    settings.fieldCount = 1;
    state.pixelFields[1] = PixelField{x, y, grain};
    machine.random.randomSeed = seedForDirection(direction);
    stepFields(machine, settings, state);
  }

  bool screenIsBlank() const {
    const auto& frame = machine.screen.state().frame;
    return std::all_of(frame.begin(), frame.end(), [](std::uint8_t p) { return p == 0; });
  }
};

TEST_F(FieldStepTest, MovesDiagonallyByTheGrainAndDrawsTheDot) {
  const struct {
    int direction;
    std::int16_t x, y;
  } cases[] = {{0, 317, 237}, {1, 323, 237}, {2, 317, 243}, {3, 323, 243}};
  for (const auto& c : cases) {
    stepOne(320, 240, 3, c.direction);
    EXPECT_EQ(state.pixelFields[1].x, c.x) << c.direction;
    EXPECT_EQ(state.pixelFields[1].y, c.y) << c.direction;
    EXPECT_EQ(machine.screen.state().pixel(c.x, c.y), 5) << c.direction;
  }
  EXPECT_EQ(trap.failures, 0);
}

TEST_F(FieldStepTest, BringsBackAFieldThatWentTooFar) {
  const struct {
    std::int16_t x, y, grain;
    int direction;
    std::int16_t height, newX, newY;
  } cases[] = {
      {5, 5, 16, 0, 480, 100, 100},      // out at (-11, -11)
      {5, 5, 15, 0, 480, -10, -10},      // -10 itself is still inside
      {200, 5, 16, 0, 480, 100, 100},    // only y out
      {50, -5, 10, 1, 480, -40, 100},    // out through the top: 100 to the left of (60, -15)
      {645, 200, 10, 1, 480, 555, 100},  // out through the right
      {640, 200, 10, 1, 480, 650, 190},  // width + 10 itself is still inside
      {641, 200, 10, 1, 480, 551, 100},  // width + 11 is out
      {300, 475, 20, 2, 480, 100, 595},  // out through the bottom: 100 further down
      {300, 480, 10, 2, 480, 290, 490},  // height + 10 itself is still inside
      {300, 481, 10, 2, 480, 100, 591},  // height + 11 is out
      {-5, 300, 10, 2, 480, 100, 410},   // out through the left
      {100, 595, 5, 3, 480, 540, 380},   // a later move down and right
      {635, 100, 20, 3, 480, 540, 380},  // only x out
      {100, 475, 20, 3, 480, 540, 380},  // only y out
      {100, 481, 10, 3, 480, 540, 380},  // height + 11 moving down and right
      {100, 475, 20, 3, 350, 540, 250},  // in a 350-line area
  };
  for (const auto& c : cases) {
    state.height = c.height;
    stepOne(c.x, c.y, c.grain, c.direction);
    EXPECT_EQ(state.pixelFields[1].x, c.newX) << c.x << "," << c.y << " dir " << c.direction;
    EXPECT_EQ(state.pixelFields[1].y, c.newY) << c.x << "," << c.y << " dir " << c.direction;
  }
  EXPECT_EQ(trap.failures, 0);
}

TEST_F(FieldStepTest, DrawsTheBroughtBackDotAndClipsOneOffTheScreen) {
  stepOne(5, 5, 16, 0);
  EXPECT_EQ(machine.screen.state().pixel(100, 100), 5);
  ASSERT_EQ(machine.screen.clearScreen(), ErrorCode::None);
  stepOne(5, 5, 15, 0);
  EXPECT_TRUE(screenIsBlank());
  stepOne(300, 475, 20, 2);
  EXPECT_TRUE(screenIsBlank());
}

TEST_F(FieldStepTest, DrawsOneDirectionPerFieldAndOneMore) {
  for (std::int16_t fields : {1, 5, 20}) {
    settings.fieldCount = fields;
    for (int i = 1; i <= 20; ++i) state.pixelFields[static_cast<std::size_t>(i)] = {320, 240, 1};
    forgetDraws();
    const std::uint32_t seed = machine.random.randomSeed;
    stepFields(machine, settings, state);
    EXPECT_EQ(drawsSinceLastLook(), fields + 1);
    // Field i moves by the i-th number drawn.
    RandomGenerator replay{seed};
    for (int i = 1; i <= fields; ++i) {
      const int direction = static_cast<int>(floorValue(replay.nextRandom() * 4.0));
      const PixelField& field = state.pixelFields[static_cast<std::size_t>(i)];
      EXPECT_EQ(field.x, (direction & 1) ? 321 : 319) << i;
      EXPECT_EQ(field.y, (direction & 2) ? 241 : 239) << i;
    }
  }
}

// A hand-edited file can hold any count: above 20 the table's fields are used, at 0 or below
// none (a negative count must not run the step past the table).
TEST_F(FieldStepTest, UsesAtMostTwentyFieldsAndNoneForACountBelowOne) {
  settings.fieldCount = 25;
  for (int i = 1; i <= 20; ++i) state.pixelFields[static_cast<std::size_t>(i)] = {320, 240, 1};
  stepFields(machine, settings, state);
  EXPECT_EQ(drawsSinceLastLook(), 21);
  for (const std::int16_t count : {0, -1, -32768}) {
    settings.fieldCount = count;
    stepFields(machine, settings, state);
    EXPECT_EQ(drawsSinceLastLook(), 1) << count;
  }
}

TEST_F(FieldStepTest, ReportsA16BitOverflowAndKeepsThatCoordinate) {
  const struct {
    std::int16_t x, y;
    int direction;
    std::int16_t newX, newY;
  } cases[] = {
      {32760, 50, 1, 32660, 100},    // x + 10 fails; back 100 to the left of where it stood
      {-32700, -5, 1, -32690, 100},  // x - 100 of the bring-back fails
      {50, 32700, 2, 100, 32710},    // y + 100 of the bring-back fails
      {-32765, -32765, 0, 100, 100},
  };
  for (const auto& c : cases) {
    trap.failures = 0;
    stepOne(c.x, c.y, 10, c.direction);
    EXPECT_EQ(trap.failures, c.direction == 0 ? 2 : 1) << c.x << "," << c.y;
    EXPECT_EQ(state.pixelFields[1].x, c.newX) << c.x << "," << c.y;
    EXPECT_EQ(state.pixelFields[1].y, c.newY) << c.x << "," << c.y;
  }
}

TEST_F(FieldStepTest, ReadsNoClockWithoutDelay) {
  settings.fieldCount = 20;
  const std::uint64_t before = host.micros;
  for (int step = 0; step < 100; ++step) stepFields(machine, settings, state);
  EXPECT_EQ(host.micros, before);
}

TEST_F(FieldStepTest, PausesBeforeEachFieldUntilTheClockHasAdvanced) {
  // The clock advances once per tick of about 55 ms, so a pause is up to a tick shorter or longer
  // than asked, measured from the moment it starts.
  const double tick = 65536.0 / 1193182.0;
  const struct {
    float delayHundredths;
    std::int16_t fields;
  } cases[] = {{50, 1}, {50, 4}, {1, 3}, {0.5f, 2}, {99, 1}};
  for (const auto& c : cases) {
    settings.delayHundredths = c.delayHundredths;
    settings.fieldCount = c.fields;
    const std::uint64_t before = host.micros;
    stepFields(machine, settings, state);
    const double seconds = static_cast<double>(host.micros - before) / 1e6;
    const double delay = c.delayHundredths / 100.0;
    EXPECT_GE(seconds, c.fields * std::max(delay - tick, 0.0)) << c.delayHundredths;
    EXPECT_GT(seconds, c.fields * 0.001) << c.delayHundredths;
    EXPECT_LE(seconds, c.fields * (std::max(delay, tick) + tick + 0.01)) << c.delayHundredths;
  }
}

TEST_F(FieldStepTest, APauseIsAbandonedByTheTimerEvent) {
  settings.delayHundredths = 40;
  settings.fieldCount = 3;
  for (int i = 1; i <= 3; ++i) state.pixelFields[static_cast<std::size_t>(i)] = {320, 240, 1};
  ASSERT_EQ(machine.armTimerEvent(1, TimerAction::PeriodicRestart), ErrorCode::None);
  EXPECT_THROW(stepFields(machine, settings, state), TimerDelivery);
  // Fields 1 and 2 had their pause and moved; the event came during field 3's pause.
  EXPECT_NE(state.pixelFields[1].x, 320);
  EXPECT_NE(state.pixelFields[2].x, 320);
  EXPECT_EQ(state.pixelFields[3].x, 320);
  EXPECT_EQ(state.pixelFields[3].y, 240);
}

TEST_F(FieldStepTest, APauseAcrossMidnightLastsUntilTheTimerEvent) {
  host.startOfDayMicros = 86'400'000'000ULL - 200'000;  // 0.2 s before midnight
  settings.delayHundredths = 50;
  state.pixelFields[1] = {320, 240, 1};
  ASSERT_EQ(machine.armTimerEvent(2, TimerAction::PeriodicRestart), ErrorCode::None);
  const std::uint64_t before = host.micros;
  EXPECT_THROW(stepFields(machine, settings, state), TimerDelivery);
  EXPECT_GT(host.micros - before, 1'900'000u);
  EXPECT_EQ(state.pixelFields[1].x, 320);
}

TEST_F(FieldStepTest, RecolouringChoosesNewGrainsAndRestartsTheStepCount) {
  for (std::int16_t mode : {12, 13}) {
    for (std::int16_t fields : {1, 6, 20, 25}) {
      settings.screenMode = mode;
      settings.fieldCount = fields;
      settings.maxGrain = 4;
      state.stepCount = 99;
      forgetDraws();
      recolourFields(machine, settings, state);
      const int used = std::min<int>(fields, 20);
      EXPECT_EQ(drawsSinceLastLook(), mode == 13 ? 0 : used) << mode << " " << fields;
      EXPECT_EQ(state.stepCount, 1);
      for (int i = 1; i <= used; ++i) {
        const std::int16_t grain = state.pixelFields[static_cast<std::size_t>(i)].grain;
        if (mode == 13) {
          EXPECT_EQ(grain, 4);
        } else {
          EXPECT_GE(grain, 1);
          EXPECT_LE(grain, 4);
        }
      }
    }
  }
}

}  // namespace
}  // namespace pluvaro::testing
