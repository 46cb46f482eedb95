#pragma once
// A host like the real ones on the logic's hot paths: key polls and clock readings spend no
// time, nothing is presented. Optionally it ends the run after a number of key polls, so that a
// benchmark can run the program's own loops for a fixed number of passes.
#include <cstdint>

#include "services/host.hpp"
#include "services/unwind.hpp"

namespace pluvaro {

class QuietHost final : public Host {
 public:
  void attach(HostLink) override {}
  bool canShowMode(int) const override { return true; }
  void beforeTimedOperation() override {
    if (pollsLeft > 0 && --pollsLeft == 0) throw ProgramEnd{0, {}};
  }
  void service() override {}
  std::uint64_t timeOfDayMicros() override { return 12ULL * 3600 * 1'000'000; }
  std::uint64_t monotonicMicros() override { return 0; }
  void idle() override {}

  // 0: never end; otherwise the poll or clock reading at which the run ends.
  long pollsLeft = 0;
};

}  // namespace pluvaro
