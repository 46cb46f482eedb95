// The two event services the logic calls most: the step-boundary check on its common path (no
// attention raised) and a key poll that finds no key, on a host that spends no time in them,
// like the real hosts. Compare with the reference kernel's time per field step.
#include <benchmark/benchmark.h>

#include <memory>

#include "services/machine.hpp"

namespace pluvaro {
namespace {

class QuietHost final : public Host {
 public:
  void attach(HostLink) override {}
  bool canShowMode(int) const override { return true; }
  void beforeTimedOperation() override {}
  void service() override {}
  std::uint64_t timeOfDayMicros() override { return 12ULL * 3600 * 1'000'000; }
  std::uint64_t monotonicMicros() override { return 0; }
  void idle() override {}
};

void CheckEventsNothingDue(benchmark::State& state) {
  QuietHost host;
  auto machine = std::make_unique<Machine>(host);
  for (auto _ : state) {
    machine->checkEvents();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(CheckEventsNothingDue);

void PollKeyEmptyQueue(benchmark::State& state) {
  QuietHost host;
  auto machine = std::make_unique<Machine>(host);
  for (auto _ : state) {
    KeyText key = machine->pollKey();
    benchmark::DoNotOptimize(key);
  }
}
BENCHMARK(PollKeyEmptyQueue);

}  // namespace
}  // namespace pluvaro
