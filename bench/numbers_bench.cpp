// The random generator that every field step draws from.
#include <benchmark/benchmark.h>

#include "services/random.hpp"

namespace pluvaro {
namespace {

void NextRandom(benchmark::State& state) {
  RandomGenerator random;
  for (auto _ : state) benchmark::DoNotOptimize(random.nextRandom());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NextRandom);

}  // namespace
}  // namespace pluvaro
