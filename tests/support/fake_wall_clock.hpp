#pragma once
// A wall clock for the paced hosts' tests: it moves only when told to, or by the sleeps asked of
// it, which it records; the time of day and a stop request are what the test sets.
#include <cstdint>
#include <vector>

#include "platform/shared/pacing/wall_clock.hpp"

namespace pluvaro::testing {

class FakeWallClock final : public WallClock {
 public:
  std::uint64_t nowNanos() override { return now; }
  void sleepForNanos(std::uint64_t nanos) override {
    sleeps.push_back(nanos);
    now += nanos;
  }
  std::uint64_t timeOfDayMicros() override { return timeOfDay; }
  bool stopRequested() override { return stop; }

  std::uint64_t now = 5'000'000'000;
  std::vector<std::uint64_t> sleeps;
  std::uint64_t timeOfDay = 12ULL * 3600 * 1'000'000 + 3'456;  // 12:00:00.003456
  bool stop = false;
};

}  // namespace pluvaro::testing
