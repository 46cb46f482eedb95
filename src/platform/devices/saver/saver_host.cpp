#include "platform/devices/saver/saver_host.hpp"

#include <chrono>

#include "services/unwind.hpp"

namespace pluvaro {
namespace {

// A screen saver runs for hours on an idle machine: 30 frames a second show the growing dots
// smoothly at a fraction of the cost of the display's full rate.
constexpr std::uint64_t framePeriodNanos = 33'333'333;

std::uint64_t steadyNanos() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace

SaverHost::SaverHost() : RealTimeHost(framePeriodNanos) {}

std::unique_ptr<SaverHost> SaverHost::open(const SaverOptions& options, std::string& why) {
  std::unique_ptr<SaverHost> host(new SaverHost);
  host->window_ = XSaverWindow::open(options, why);
  if (host->window_ == nullptr) return nullptr;
  for (int step = 0; step < options.speedSteps; ++step) host->fasterSpeed();
  for (int step = 0; step > options.speedSteps; --step) host->slowerSpeed();
  return host;
}

void SaverHost::pumpInput() {
  const XSaverWindow::Happenings happenings = window_->pumpEvents();
  if (happenings.gone) throw ProgramEnd{0, ""};
  if (happenings.redrawWanted) {
    wholeWanted_ = true;
    requestRedraw();
  }
  const std::uint64_t version = link().screen.version();
  const bool changed = version != seenVersion_;
  seenVersion_ = version;
  if (const std::optional<KeyText> key = stillScreenKey_.update(changed, steadyNanos())) {
    typeKey(*key);
  }
}

void SaverHost::presentFrame(const Screen& screen, bool blinkLit) {
  window_->present(screen, blinkLit, wholeWanted_);
  wholeWanted_ = false;
}

}  // namespace pluvaro
