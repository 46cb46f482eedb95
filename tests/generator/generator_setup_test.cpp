/*
 * Checks how setupGenerator turns screen mode, field count and largest grain into a generator
 * state. Each test writes the settings, runs the setup on the fixture's machine and compares the
 * state it fills and, in some tests, the random numbers drawn and the failures that reach the
 * trap. State and seed carry over between the setups of one test, so loops that depend on them
 * reset them before each run.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "generator/generator.hpp"
#include "generator_fixture.hpp"

namespace pluvaro::testing {
namespace {

// What the setup must yield for one mode. The two bases are the restart interval before its
// division by floor(2 sqrt(grain)); the first applies to exactly one field, the second to every
// other count tested, zero included.
struct ModeExpectation {
  std::int16_t mode, width, height, colourCount, baseOneField, baseSeveralFields;
  std::int16_t middleX, middleY;
};

constexpr std::array<ModeExpectation, 7> modes{{
    {7, 320, 200, 15, 200, 100, 160, 100},
    {8, 640, 200, 15, 200, 200, 320, 100},
    {9, 640, 350, 15, 300, 200, 320, 175},
    {10, 640, 350, 1, 300, 200, 320, 175},
    {11, 640, 480, 1, 400, 300, 320, 240},
    {12, 640, 480, 15, 500, 400, 320, 240},
    {13, 320, 200, 103, 200, 100, 160, 100},
}};

// floor(2 sqrt(g)) and floor(500 / g) for the grains 1 to 10.
constexpr std::array<int, 10> grainDivisors{2, 2, 3, 4, 4, 4, 5, 5, 6, 6};
constexpr std::array<float, 10> recolourSteps{500, 250, 166, 125, 100, 83, 71, 62, 55, 50};

using SetupTest = GeneratorTest;

TEST_F(SetupTest, DerivesTheIntervalsFromModeFieldsAndGrain) {
  for (const ModeExpectation& mode : modes) {
    for (std::int16_t grain = 1; grain <= 10; ++grain) {
      for (std::int16_t fields : {1, 2, 20}) {
        settings.screenMode = mode.mode;
        settings.maxGrain = grain;
        settings.fieldCount = fields;
        setupGenerator(machine, settings, state);
        const int base = fields == 1 ? mode.baseOneField : mode.baseSeveralFields;
        SCOPED_TRACE(::testing::Message()
                     << "mode " << mode.mode << " grain " << grain << " fields " << fields);
        EXPECT_EQ(state.width, mode.width);
        EXPECT_EQ(state.height, mode.height);
        EXPECT_EQ(state.colourCount, mode.colourCount);
        EXPECT_EQ(state.restartInterval, base / grainDivisors[grain - 1]);
        EXPECT_EQ(state.recolourAfter, recolourSteps[grain - 1]);
      }
    }
  }
  EXPECT_EQ(trap.failures, 0);
}

// Literal results that do not pass through the tables above. For mode 13 with one field and grain
// 9, 200 / floor(2 * 3) = 33 after dropping the remainder, and floor(500 / 9) = 55.
TEST_F(SetupTest, GivesTheKnownIntervals) {
  const struct {
    std::int16_t mode, fields, grain, restartInterval;
    float recolourAfter;
  } cases[] = {{12, 1, 1, 250, 500}, {12, 2, 1, 200, 500}, {7, 20, 10, 16, 50},
               {8, 1, 4, 50, 125},   {8, 9, 4, 50, 125},   {13, 1, 9, 33, 55}};
  for (const auto& c : cases) {
    settings.screenMode = c.mode;
    settings.fieldCount = c.fields;
    settings.maxGrain = c.grain;
    setupGenerator(machine, settings, state);
    EXPECT_EQ(state.restartInterval, c.restartInterval) << c.mode << " " << c.fields;
    EXPECT_EQ(state.recolourAfter, c.recolourAfter) << c.mode << " " << c.fields;
  }
}

TEST_F(SetupTest, PlacesFieldOneInTheMiddleAndTheOthersInsideTheArea) {
  for (const ModeExpectation& mode : modes) {
    for (std::int16_t fields : {1, 2, 7, 20}) {
      settings.screenMode = mode.mode;
      settings.fieldCount = fields;
      settings.maxGrain = 7;
      forgetDraws();
      setupGenerator(machine, settings, state);
      SCOPED_TRACE(::testing::Message() << "mode " << mode.mode << " fields " << fields);
      // Outside mode 13 every field takes a grain and each field after the first also x and y:
      // fields + 2 (fields - 1), or 19 draws for 7 fields. Mode 13 draws no grains, which leaves
      // 12.
      EXPECT_EQ(drawsSinceLastLook(), mode.mode == 13 ? 2 * (fields - 1) : 3 * fields - 2);
      EXPECT_EQ(state.pixelFields[1].x, mode.middleX);
      EXPECT_EQ(state.pixelFields[1].y, mode.middleY);
      for (int i = 1; i <= fields; ++i) {
        const PixelField& field = state.pixelFields[static_cast<std::size_t>(i)];
        EXPECT_GE(field.x, 0);
        EXPECT_LT(field.x, mode.width);
        EXPECT_GE(field.y, 0);
        EXPECT_LT(field.y, mode.height);
        if (mode.mode == 13) {
          EXPECT_EQ(field.grain, 7);
        } else {
          EXPECT_GE(field.grain, 1);
          EXPECT_LE(field.grain, 7);
        }
      }
    }
  }
}

// The order of the draws matters: the same seed would give another picture if x, y and grain
// changed places. Field 1 takes only a grain, since its position is fixed.
TEST_F(SetupTest, DrawsGrainThenPositionsInFieldOrder) {
  settings.fieldCount = 3;
  settings.maxGrain = 10;
  setupGenerator(machine, settings, state);
  RandomGenerator replay;
  // floor(r k) runs from 0 to k - 1, hence the + 1 for grains but not for positions.
  auto next = [&](int k) { return static_cast<int>(floorValue(replay.nextRandom() * k)); };
  EXPECT_EQ(state.pixelFields[1].grain, next(10) + 1);
  for (int i = 2; i <= 3; ++i) {
    const PixelField& field = state.pixelFields[static_cast<std::size_t>(i)];
    EXPECT_EQ(field.x, next(640)) << i;
    EXPECT_EQ(field.y, next(480)) << i;
    EXPECT_EQ(field.grain, next(10) + 1) << i;
  }
}

TEST_F(SetupTest, LeavesWhatThePictureStartSetsItselfAlone) {
  state.currentColour = 9;
  state.stepCount = 321;
  state.savedBorderColour = 4;
  state.pixelFields[2] = PixelField{11, 12, 13};
  setupGenerator(machine, settings, state);
  EXPECT_EQ(state.currentColour, 9);
  EXPECT_EQ(state.stepCount, 321);
  EXPECT_EQ(state.savedBorderColour, 4);
  EXPECT_EQ(state.pixelFields[2].x, 11);  // above fieldCount: not touched
  EXPECT_EQ(state.pixelFields[2].grain, 13);
}

// The cap applies to the setup's own count; the settings keep their 25. The 58 draws show that no
// further field is set up, since each would add three.
TEST_F(SetupTest, UsesAtMostTwentyFields) {
  settings.fieldCount = 25;
  setupGenerator(machine, settings, state);
  EXPECT_EQ(drawsSinceLastLook(), 3 * 20 - 2);
  EXPECT_EQ(settings.fieldCount, 25);
  EXPECT_EQ(state.restartInterval, 400 / 2);  // the column for several fields
  for (int i = 2; i <= 20; ++i) EXPECT_GE(state.pixelFields[static_cast<std::size_t>(i)].grain, 1);
}

// Without fields the middle is still written to slot 1, but its grain stays at 3 and nothing is
// drawn. The interval comes from the base for several fields: 400 / 2 = 200.
TEST_F(SetupTest, SetsOnlyTheMiddleWithoutFields) {
  for (std::int16_t fields : {0, -3}) {
    state.pixelFields[1] = PixelField{1, 2, 3};
    settings.fieldCount = fields;
    forgetDraws();
    setupGenerator(machine, settings, state);
    EXPECT_EQ(drawsSinceLastLook(), 0);
    EXPECT_EQ(state.pixelFields[1].x, 320);
    EXPECT_EQ(state.pixelFields[1].y, 240);
    EXPECT_EQ(state.pixelFields[1].grain, 3);
    EXPECT_EQ(state.restartInterval, 200);
  }
}

// An unlisted mode leaves size, colour count and restart interval as they were, and the positions
// follow from the kept size: the middle of 100 x 60 is (50, 30), and x is drawn below 100. The
// recolour step depends on the grain alone, 500 / 5 = 100.
TEST_F(SetupTest, KeepsThePerModeValuesForAModeWithoutThem) {
  for (std::int16_t mode : {0, 6, 14, 99, -12}) {
    state.width = 100;
    state.height = 60;
    state.colourCount = 5;
    state.restartInterval = 77;
    settings.screenMode = mode;
    settings.fieldCount = 4;
    settings.maxGrain = 5;
    forgetDraws();
    setupGenerator(machine, settings, state);
    EXPECT_EQ(state.width, 100);
    EXPECT_EQ(state.height, 60);
    EXPECT_EQ(state.colourCount, 5);
    EXPECT_EQ(state.restartInterval, 77);
    EXPECT_EQ(state.recolourAfter, 100);
    EXPECT_EQ(state.pixelFields[1].x, 50);
    EXPECT_EQ(state.pixelFields[1].y, 30);
    EXPECT_EQ(drawsSinceLastLook(), 3 * 4 - 2);
    for (int i = 2; i <= 4; ++i) EXPECT_LT(state.pixelFields[static_cast<std::size_t>(i)].x, 100);
  }
  EXPECT_EQ(trap.failures, 0);
}

// A failed calculation reaches the trap, leaves its target unchanged and lets the setup continue.
// Grain 0 makes both divisors zero. Grain -3 fails in the square root and in the interval's
// division, whereas 500 / -3 = -166.67 is valid and floors to -167, away from zero.
TEST_F(SetupTest, ReportsAGrainBelowOneAndGoesOn) {
  const struct {
    std::int16_t maxGrain;
    std::int16_t mode;
    int failures;  // the square root of a negative grain, and each division by zero
    float recolourAfter;
  } cases[] = {{0, 12, 2, 9}, {-3, 12, 2, -167}, {0, 13, 2, 9}, {-3, 13, 2, -167}};
  for (const auto& c : cases) {
    trap.failures = 0;
    state.restartInterval = 77;
    state.recolourAfter = 9;
    settings.maxGrain = c.maxGrain;
    settings.screenMode = c.mode;
    settings.fieldCount = 3;
    setupGenerator(machine, settings, state);
    SCOPED_TRACE(::testing::Message() << "grain " << c.maxGrain << " mode " << c.mode);
    EXPECT_EQ(trap.failures, c.failures);
    EXPECT_EQ(state.restartInterval, 77);
    EXPECT_EQ(state.recolourAfter, c.recolourAfter);
    EXPECT_EQ(state.width, c.mode == 13 ? 320 : 640);
    for (int i = 1; i <= 3; ++i) {
      const std::int16_t grain = state.pixelFields[static_cast<std::size_t>(i)].grain;
      if (c.mode == 13) {
        EXPECT_EQ(grain, c.maxGrain);
      } else {
        // floor(r * -3) + 1 lies between -2 and 1 for r from 0 up to but not including 1; for
        // grain 0 both bounds meet at 1.
        EXPECT_GE(grain, c.maxGrain + 1);
        EXPECT_LE(grain, 1);
      }
    }
  }
}

}  // namespace
}  // namespace pluvaro::testing
