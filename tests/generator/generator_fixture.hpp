#pragma once
// A fresh machine in mode 12 with a generator state and settings, and a trap that counts the
// failures handed to it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "config/settings.hpp"
#include "generator/generator_state.hpp"
#include "services/machine.hpp"
#include "services/numbers.hpp"
#include "services/random.hpp"
#include "support/test_host.hpp"

namespace pluvaro::testing {

class FailureCounter final : public TrapActions {
 public:
  void writeDefaultSettings() override { ++failures; }
  [[noreturn]] void showVideoMessage() override { std::abort(); }
  int failures = 0;
};

// How many random numbers were drawn to get from seed `before` to seed `after`.
inline int drawsBetween(std::uint32_t before, std::uint32_t after) {
  RandomGenerator replay{before};
  for (int draws = 0; draws < 1000; ++draws) {
    if (replay.randomSeed == after) return draws;
    replay.nextRandom();
  }
  return -1;
}

// A seed whose next random number r gives floor(4 r) = direction.
inline std::uint32_t seedForDirection(int direction) {
  for (std::uint32_t seed = 0;; ++seed) {
    RandomGenerator probe{seed};
    if (floorValue(probe.nextRandom() * 4.0) == direction) return seed;
  }
}

class GeneratorTest : public ::testing::Test {
 protected:
  GeneratorTest() {
    machine.setTrapActions(&trap);
    EXPECT_EQ(machine.screen.setScreenMode(12), ErrorCode::None);
    settings.screenMode = 12;
    settings.fieldCount = 1;
    settings.maxGrain = 2;
  }
  ~GeneratorTest() override { machine.setTrapActions(nullptr); }

  // The random numbers drawn since the test began or since the last call.
  int drawsSinceLastLook() {
    const int draws = drawsBetween(lastSeed_, machine.random.randomSeed);
    lastSeed_ = machine.random.randomSeed;
    return draws;
  }
  void forgetDraws() { lastSeed_ = machine.random.randomSeed; }

  TestHost host;
  Machine machine{host};
  FailureCounter trap;
  Settings settings;
  GeneratorState state;

 private:
  std::uint32_t lastSeed_ = RandomGenerator::startSeed;
};

}  // namespace pluvaro::testing
