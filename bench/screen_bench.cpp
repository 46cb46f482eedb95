// A single-pixel drawLine, the generator's one drawing call, inside and outside the clipping
// area. Each iteration is one call at a point that moves like a pixel field (diagonal steps of
// up to 2 pixels), so that the stores spread over the frame; compare the time per item with the
// bare kernel's time per field step (bench/bare_kernel).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "services/screen.hpp"

namespace pluvaro {
namespace {

// The points visited: a walk that wraps inside [originX, originX + width) x [originY, ...).
struct Walk {
  int originX, originY, width, height;
  int x = 0, y = 0;
  std::uint32_t seed = 327680;

  void step() {
    seed = (seed * 16598013u + 12820163u) & 0xFFFFFFu;
    x = (x + ((seed & 0x400000u) != 0 ? 2 : width - 2)) % width;
    y = (y + ((seed & 0x800000u) != 0 ? 1 : height - 1)) % height;
  }
  std::int16_t px() const { return static_cast<std::int16_t>(originX + x); }
  std::int16_t py() const { return static_cast<std::int16_t>(originY + y); }
};

void drawPoints(benchmark::State& state, Screen& screen, Walk walk) {
  std::int16_t colour = 1;
  for (auto _ : state) {
    walk.step();
    const ErrorCode result = screen.drawLine(walk.px(), walk.py(), walk.px(), walk.py(), colour);
    benchmark::DoNotOptimize(result);
    colour = static_cast<std::int16_t>(colour == 14 ? 1 : colour + 1);
  }
  benchmark::DoNotOptimize(screen.state().frame.data());
  state.SetItemsProcessed(state.iterations());
}

void SinglePixelInsideClip(benchmark::State& state) {
  auto screen = std::make_unique<Screen>(0xFFFFFFFFu);
  if (screen->setScreenMode(12) != ErrorCode::None) state.SkipWithError("mode 12 refused");
  drawPoints(state, *screen, Walk{0, 0, 640, 480});
}
BENCHMARK(SinglePixelInsideClip);

void SinglePixelOutsideClip(benchmark::State& state) {
  auto screen = std::make_unique<Screen>(0xFFFFFFFFu);
  if (screen->setScreenMode(12) != ErrorCode::None) state.SkipWithError("mode 12 refused");
  drawPoints(state, *screen, Walk{-1000, 600, 640, 480});
}
BENCHMARK(SinglePixelOutsideClip);

void SinglePixelInRelativeViewport(benchmark::State& state) {
  auto screen = std::make_unique<Screen>(0xFFFFFFFFu);
  if (screen->setScreenMode(12) != ErrorCode::None ||
      screen->setViewport(100, 100, 400, 300, 0, 15, CoordinateMode::Relative) != ErrorCode::None) {
    state.SkipWithError("viewport refused");
  }
  // Half the points fall outside the viewport.
  drawPoints(state, *screen, Walk{-150, -100, 600, 400});
}
BENCHMARK(SinglePixelInRelativeViewport);

}  // namespace
}  // namespace pluvaro
