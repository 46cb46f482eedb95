// The generator's setup of a picture and its field step with no delay in mode 12, the hot path
// of the program. Items are field-steps: compare them with the bare kernel
// (bare_kernel FIELDS PASSES) built in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "config/settings.hpp"
#include "generator/generator.hpp"
#include "generator/generator_state.hpp"
#include "quiet_host.hpp"
#include "services/machine.hpp"

namespace pluvaro {
namespace {

struct Picture {
  explicit Picture(std::int16_t fields) {
    settings.screenMode = 12;
    settings.fieldCount = fields;
    settings.maxGrain = 2;
    machine.trap.inForce = ErrorTrap::IgnoreErrors;
    (void)machine.screen.setScreenMode(12);
    setupGenerator(machine, settings, generator);
    generator.currentColour = 1;
  }
  QuietHost host;
  Machine machine{host};
  Settings settings;
  GeneratorState generator;
};

void SetupGenerator(benchmark::State& state) {
  Picture picture(20);
  for (auto _ : state) {
    setupGenerator(picture.machine, picture.settings, picture.generator);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SetupGenerator);

void StepFields(benchmark::State& state) {
  const auto fields = static_cast<std::int16_t>(state.range(0));
  Picture picture(fields);
  for (auto _ : state) {
    stepFields(picture.machine, picture.settings, picture.generator);
    // The colour cycle of the main loop, so that the dots change colour as they do there.
    if (++picture.generator.currentColour >= picture.generator.colourCount) {
      picture.generator.currentColour = 1;
    }
  }
  state.SetItemsProcessed(state.iterations() * fields);
}
BENCHMARK(StepFields)->Arg(1)->Arg(20);

}  // namespace
}  // namespace pluvaro
