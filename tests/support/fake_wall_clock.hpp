#pragma once
// A wall clock for the paced hosts' tests: it moves only when told to, or by the sleeps asked of
// it, which it records.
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
  std::uint64_t now = 5'000'000'000;
  std::vector<std::uint64_t> sleeps;
};

}  // namespace pluvaro::testing
