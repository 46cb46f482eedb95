// What a sixel terminal's link carries while the program draws with its default settings (mode
// 12, one field) at the emulated PC's default speed: the pictures of the changes, at most ten a
// second as the terminal host sends them, in bytes per emulated second. An ssh link should carry
// little: the run is marked as an error above 200 KB/s.
#include <benchmark/benchmark.h>

#include <atomic>
#include <optional>
#include <string>

#include "control/main_loop.hpp"
#include "generator/generator.hpp"
#include "platform/devices/terminal/terminal_picture.hpp"
#include "platform/shared/pacing/pc_speed.hpp"
#include "services/clock_units.hpp"
#include "services/host.hpp"
#include "services/screen.hpp"
#include "services/unwind.hpp"

namespace pluvaro {
namespace {

constexpr std::uint64_t picturePeriodNanos = nanosPerSecond / 10;
constexpr double bytesPerSecondLimit = 200'000;

// The emulated PC at its default speed, presenting to a sixel terminal of 80 x 30 cells of
// 10 x 20 pixels (mode 12 at its own 640 x 480 pixels) every tenth of an emulated second.
class SixelLinkHost final : public Host {
 public:
  explicit SixelLinkHost(std::uint64_t runNanos) : runNanos_(runNanos) {}

  void attach(HostLink link) override { link_.emplace(link); }
  bool canShowMode(int) const override { return true; }
  void beforeTimedOperation() override {
    nowNanos_ += defaultCostNanos;
    link_->attention.store(true, std::memory_order_relaxed);
    if (nowNanos_ >= runNanos_) throw ProgramEnd{0, {}};
  }
  void service() override {
    if (nowNanos_ < nextPictureNanos_) return;
    nextPictureNanos_ = nowNanos_ + picturePeriodNanos;
    picture_.clear();
    sixel_.update(link_->screen.state(), link_->screen.palette(), picture_);
    bytes += picture_.size();
    if (!picture_.empty()) ++pictures;
  }
  std::uint64_t timeOfDayMicros() override { return 12ULL * 3600 * 1'000'000 + monotonicMicros(); }
  std::uint64_t monotonicMicros() override { return nowNanos_ / 1000; }
  void idle() override {}

  std::uint64_t bytes = 0;
  std::uint64_t pictures = 0;

 private:
  std::uint64_t runNanos_;
  std::uint64_t nowNanos_ = 0;
  std::uint64_t nextPictureNanos_ = 0;
  std::optional<HostLink> link_;
  TerminalPicture sixel_{SixelTerminal{80, 30, 10, 20, 0, 0, 256}};
  std::string picture_;
};

void SixelLinkDefaultSettings(benchmark::State& state) {
  constexpr std::uint64_t emulatedSeconds = 60;
  std::uint64_t bytes = 0, pictures = 0, seconds = 0;
  for (auto _ : state) {
    SixelLinkHost host(emulatedSeconds * nanosPerSecond);
    {
      Program program(host);
      Settings& settings = program.config.settings;
      settings.screenMode = 12;
      settings.fieldCount = 1;
      settings.maxGrain = 2;
      settings.borderFlag = {'N', ' ', ' '};
      (void)program.machine.screen.setScreenMode(12);
      setupGenerator(program.machine, settings, program.generator);
      program.generator.currentColour = 1;
      program.generator.stepCount = 1;
      try {
        runMainLoop(program);
      } catch (const ProgramEnd&) {
      }
    }
    bytes += host.bytes;
    pictures += host.pictures;
    seconds += emulatedSeconds;
  }
  const double bytesPerSecond = static_cast<double>(bytes) / static_cast<double>(seconds);
  state.counters["link_bytes_per_emulated_s"] = bytesPerSecond;
  state.counters["pictures_per_emulated_s"] =
      static_cast<double>(pictures) / static_cast<double>(seconds);
  if (bytesPerSecond > bytesPerSecondLimit) state.SkipWithError("over 200 KB per second");
}
BENCHMARK(SixelLinkDefaultSettings)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pluvaro
