// What presenting the screen costs the logic at the fastest speed. The main loop runs (as in
// main_loop_bench.cpp) on a paced host at the fastest step, which presents at most once per
// 60 Hz frame: FastestPassPainted paints every presented frame into a buffer of 32-bit pixels as
// a window does before its upload, FastestPassUnpainted presents nothing. The ratio of their
// passes per second is the share of the logic's speed that presentation leaves it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "control/main_loop.hpp"
#include "drawing_program.hpp"
#include "platform/shared/pacing/paced_host.hpp"
#include "platform/shared/picture/picture_painter.hpp"
#include "services/screen.hpp"

namespace pluvaro {
namespace {

// Each benchmark iteration runs the main loop for this long on the wall clock.
constexpr std::uint64_t sliceNanos = 100'000'000;

// The steady clock, which asks the host to stop (ending the run in order, ProgramEnd) at the
// first frame boundary once a slice has passed.
class SliceClock final : public WallClock {
 public:
  std::uint64_t nowNanos() override {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }
  void sleepForNanos(std::uint64_t nanos) override {
    std::this_thread::sleep_for(std::chrono::nanoseconds(nanos));
  }
  std::uint64_t timeOfDayMicros() override { return 12ULL * 3600 * 1'000'000; }
  bool stopRequested() override { return nowNanos() >= sliceEnd_; }
  void startSlice() { sliceEnd_ = nowNanos() + sliceNanos; }

 private:
  std::uint64_t sliceEnd_ = 0;
};

// A 60 Hz display that paints every frame presented into 32-bit pixels (or nothing).
class PaintingDevice final : public HostDevice {
 public:
  explicit PaintingDevice(bool paints) : paints_(paints) {}

  DeviceFacts facts() const override { return {}; }
  DeviceInput pump() override { return {}; }
  bool present(const Screen& screen, const Frame& frame) override {
    ++framesPresented_;
    if (!paints_) return false;
    const PictureSize size = pictureSize(screen.state());
    pixels_.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    paintPicture(screen, frame.blinkLit, pixels_, size.width);
    benchmark::DoNotOptimize(pixels_.data());
    return false;
  }
  bool showStatus(const HostStatus&) override { return false; }
  long framesPresented() const { return framesPresented_; }

 private:
  bool paints_;
  long framesPresented_ = 0;
  std::vector<std::uint32_t> pixels_;
};

void runFastest(benchmark::State& state, bool paints) {
  const auto fields = static_cast<std::int16_t>(state.range(0));
  SliceClock clock;
  PaintingDevice device(paints);
  PacedHost host(device, clock);
  host.startAt(PcSpeed::atStep(PcSpeed::fastestStep));
  Program program(host);
  prepareDrawing(program, fields);
  // The passes are counted by the loop's own step count (exact as a float up to 2^24, far more
  // than a slice holds), so the grains are never re-chosen here.
  program.generator.recolourAfter = 1e30f;
  double passes = 0;
  for (auto _ : state) {
    program.generator.stepCount = 1;
    clock.startSlice();
    try {
      runMainLoop(program);
    } catch (const ProgramEnd&) {
    }
    passes += static_cast<double>(program.generator.stepCount) - 1;
  }
  state.counters["passes_per_s"] = benchmark::Counter(passes, benchmark::Counter::kIsRate);
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(device.framesPresented()),
                                                      benchmark::Counter::kIsRate);
}

void FastestPassPainted(benchmark::State& state) {
  runFastest(state, true);
}
void FastestPassUnpainted(benchmark::State& state) {
  runFastest(state, false);
}
// The rates are per second of CPU time (the loop never sleeps at the fastest step), so that a
// busy machine taking the processor away now and then does not count against either.
BENCHMARK(FastestPassPainted)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(FastestPassUnpainted)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pluvaro
