// One main-loop pass (key poll, recolour check, field step, colour cycle, event checks) with no
// delay, as the program runs it; compare with the bare kernel (bench/compare_reference).
#include <benchmark/benchmark.h>

#include "control/main_loop.hpp"
#include "drawing_program.hpp"
#include "quiet_host.hpp"

namespace pluvaro {
namespace {

void MainLoopPass(benchmark::State& state) {
  const auto fields = static_cast<std::int16_t>(state.range(0));
  constexpr long passesPerRun = 1'000'000;
  QuietHost host;
  Program program(host);
  prepareDrawing(program, fields);
  for (auto _ : state) {
    host.pollsLeft = passesPerRun + 1;
    try {
      runMainLoop(program);
    } catch (const ProgramEnd&) {
    }
  }
  state.SetItemsProcessed(state.iterations() * passesPerRun * fields);
  state.counters["field_steps_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * passesPerRun * fields), benchmark::Counter::kIsRate);
}
BENCHMARK(MainLoopPass)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pluvaro
