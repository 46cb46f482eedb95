// One main-loop pass (key poll, recolour check, field step, colour cycle, event checks) with no
// delay, as the program runs it; compare with the bare kernel (bench/compare_reference).
#include <benchmark/benchmark.h>

#include "control/main_loop.hpp"
#include "generator/generator.hpp"
#include "quiet_host.hpp"

namespace pluvaro {
namespace {

void MainLoopPass(benchmark::State& state) {
  const auto fields = static_cast<std::int16_t>(state.range(0));
  constexpr long passesPerRun = 1'000'000;
  QuietHost host;
  Program program(host);
  Settings& settings = program.config.settings;
  settings.screenMode = 12;
  settings.fieldCount = fields;
  settings.maxGrain = 2;
  settings.borderFlag = {'N', ' ', ' '};
  program.machine.trap.inForce = ErrorTrap::IgnoreErrors;
  (void)program.machine.screen.setScreenMode(12);
  setupGenerator(program.machine, settings, program.generator);
  program.generator.currentColour = 1;
  program.generator.stepCount = 1;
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
