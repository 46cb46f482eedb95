#include "platform/devices/windows/windows_device.hpp"

#include "platform/devices/windows/windows_key_map.hpp"

namespace pluvaro {
namespace {

// A screen saver runs for hours on an idle machine: 30 frames a second show the growing dots
// smoothly at a fraction of the cost of the display's full rate.
constexpr std::uint64_t saverFramePeriodNanos = 33'333'333;

}  // namespace

Result<std::unique_ptr<WindowsDevice>> WindowsDevice::open(WindowsWindow::Role role, HWND parent) {
  std::string why;
  std::unique_ptr<WindowsWindow> window = WindowsWindow::open(role, parent, why);
  if (window == nullptr) return Failure{why};
  return std::unique_ptr<WindowsDevice>(new WindowsDevice(std::move(window), role));
}

DeviceFacts WindowsDevice::facts() const {
  if (role_ == WindowsWindow::Role::Window) {
    return {.framePeriodNanos = sixtyHertzNanos, .graphics = true, .keyboard = true};
  }
  return {.framePeriodNanos = saverFramePeriodNanos, .graphics = true, .keyboard = false};
}

DeviceInput WindowsDevice::pump() {
  std::vector<WindowsWindow::KeyEvent> keys;
  DeviceInput input = window_->pump(keys);
  for (const WindowsWindow::KeyEvent& key : keys) translate(key, input);
  return input;
}

void WindowsDevice::translate(const WindowsWindow::KeyEvent& key, DeviceInput& input) const {
  if (key.character) {
    if (const std::optional<KeyText> text = keyTextForCharacter(key.code)) {
      input.keys.push_back(*text);
    }
    return;
  }
  if (const std::optional<HostCommand> command = hostCommandForVirtualKey(key.code, key.held)) {
    if (!key.repeat || repeatsWhenHeld(*command)) input.commands.push_back(*command);
    return;
  }
  if (const std::optional<KeyText> text = keyTextForVirtualKey(key.code, key.held, key.numLock)) {
    input.keys.push_back(*text);
  }
}

bool WindowsDevice::present(const Screen& screen, const Frame& frame) {
  window_->present(screen, frame.blinkLit, frame.whole);
  noteShown_ = !message_.empty() && window_->fullscreen();
  if (noteShown_) window_->drawNote(message_);
  return false;
}

bool WindowsDevice::showStatus(const HostStatus& status) {
  if (role_ != WindowsWindow::Role::Window) return false;
  window_->setTitle(status.line);
  message_ = status.message;
  // The note comes (in full screen) or goes with the next frame.
  return noteShown_ || (window_->fullscreen() && !message_.empty());
}

}  // namespace pluvaro
