#include "platform/devices/saver/saver_device.hpp"

namespace pluvaro {
namespace {

// A screen saver runs for hours on an idle machine: 30 frames a second show the growing dots
// smoothly at a fraction of the cost of the display's full rate.
constexpr std::uint64_t framePeriodNanos = 33'333'333;

}  // namespace

Result<std::unique_ptr<SaverDevice>> SaverDevice::open(const SaverOptions& options) {
  Result<std::unique_ptr<SaverWindow>> window = SaverWindow::open(options);
  if (!window) return Failure{window.error()};
  return std::unique_ptr<SaverDevice>(new SaverDevice(std::move(*window)));
}

DeviceFacts SaverDevice::facts() const {
  return {.framePeriodNanos = framePeriodNanos, .graphics = true, .keyboard = false};
}

DeviceInput SaverDevice::pump() {
  return window_->pump();
}

bool SaverDevice::present(const Screen& screen, const Frame& frame) {
  window_->present(screen, frame.blinkLit, frame.whole);
  return false;
}

}  // namespace pluvaro
