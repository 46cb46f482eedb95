// The two event services the logic calls most: the step-boundary check on its common path (no
// attention raised) and a key poll that finds no key, on a host that spends no time in them,
// like the real hosts. Compare with the bare kernel's time per field step.
#include <benchmark/benchmark.h>

#include <memory>

#include "quiet_host.hpp"
#include "services/machine.hpp"

namespace pluvaro {
namespace {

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
