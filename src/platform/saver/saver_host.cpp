#include "platform/saver/saver_host.hpp"

#include "services/unwind.hpp"

namespace pluvaro {
namespace {

// A screen saver runs for hours on an idle machine: 30 frames a second show the growing dots
// smoothly at a fraction of the cost of the display's full rate.
constexpr std::chrono::microseconds framePeriod{33'333};
// Mode 10's colour 2 is lit and dark by turns, as the EGA's blink (16 frames of a 60 Hz display).
constexpr std::chrono::microseconds blinkPhase{266'667};

}  // namespace

std::unique_ptr<SaverHost> SaverHost::open(const SaverOptions& options, std::string& why) {
  std::unique_ptr<SaverHost> host(new SaverHost);
  host->window_ = XSaverWindow::open(options, why);
  if (host->window_ == nullptr) return nullptr;
  return host;
}

void SaverHost::detach() {
  stopTicking();
  window_.reset();
}

void SaverHost::service() {
  endIfStopRequested();
  const XSaverWindow::Happenings happenings = window_->pumpEvents();
  if (happenings.gone) throw ProgramEnd{0, ""};
  if (happenings.redrawWanted) redrawWanted_ = true;
  const auto now = std::chrono::steady_clock::now();
  const auto nowNanos = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count());
  if (const std::optional<KeyText> key =
          stillScreenKey_.update(link().screen.changed(), nowNanos)) {
    link().keys.push(*key);
  }
  presentWhenDue();
}

void SaverHost::presentWhenDue() {
  if (!window_->shown()) return;
  const Screen& screen = link().screen;
  const auto now = std::chrono::steady_clock::now();
  const bool blinkLit =
      !screen.hasBlinkingColour() || (now.time_since_epoch() / blinkPhase) % 2 == 0;
  const bool blinkToggled = screen.hasBlinkingColour() && blinkLit != blinkLitShown_;
  if (!screen.changed() && !redrawWanted_ && !blinkToggled) return;
  if (now - lastPresent_ < framePeriod) return;
  window_->present(screen, blinkLit, redrawWanted_);
  screen.markPresented();
  lastPresent_ = now;
  redrawWanted_ = false;
  blinkLitShown_ = blinkLit;
}

}  // namespace pluvaro
