#include "platform/devices/windows/windows_device.hpp"

#include "platform/devices/windows/display_monitors.hpp"
#include "platform/devices/windows/windows_key_map.hpp"

namespace pluvaro {
namespace {

// A screen saver runs for hours on an idle machine: 30 frames a second show the growing dots
// smoothly at a fraction of the cost of the display's full rate.
constexpr std::uint64_t saverFramePeriodNanos = 33'333'333;

}  // namespace

Result<std::unique_ptr<WindowsDevice>> WindowsDevice::open(WindowsWindow::Role role, HWND parent) {
  std::unique_ptr<WindowsDevice> device(new WindowsDevice(role));
  std::string why;
  if (role == WindowsWindow::Role::Saver) {
    if (!device->layOutSaver(why)) return Failure{why};
  } else {
    std::unique_ptr<WindowsWindow> window = WindowsWindow::open(role, parent, why);
    if (window == nullptr) return Failure{why};
    device->windows_.push_back(std::move(window));
  }
  return device;
}

bool WindowsDevice::layOutSaver(std::string& why) {
  const std::vector<DisplayMonitor> monitors = displayMonitors();
  const std::vector<ScreenArea> areas = saverWindowAreas(monitors, virtualScreen());
  for (std::size_t i = 0; i < windows_.size() && i < areas.size(); ++i) {
    windows_[i]->moveTo(areas[i]);
  }
  // A monitor gone takes its window along; the first window stays whatever goes.
  if (windows_.size() > areas.size()) windows_.resize(areas.size());
  for (std::size_t i = windows_.size(); i < areas.size(); ++i) {
    std::unique_ptr<WindowsWindow> window = WindowsWindow::openSaver(areas[i], i == 0, wake_, why);
    if (window == nullptr) return false;
    windows_.push_back(std::move(window));
  }
  return true;
}

DeviceFacts WindowsDevice::facts() const {
  if (role_ == WindowsWindow::Role::Window) {
    return {.framePeriodNanos = sixtyHertzNanos, .graphics = true, .keyboard = true};
  }
  return {.framePeriodNanos = saverFramePeriodNanos, .graphics = true, .keyboard = false};
}

DeviceInput WindowsDevice::pump() {
  DeviceInput input;
  input.gone = WindowsWindow::readMessages();
  std::vector<WindowsWindow::KeyEvent> keys;
  bool displayChanged = false;
  for (const std::unique_ptr<WindowsWindow>& window : windows_) {
    input.add(window->drainInput(keys));
    displayChanged = window->drainDisplayChange() || displayChanged;
  }
  if (displayChanged && role_ == WindowsWindow::Role::Saver && !input.gone) {
    std::string why;
    input.gone = !layOutSaver(why);
    input.redraw = true;
  }
  for (const WindowsWindow::KeyEvent& key : keys) translate(key, input);
  return input;
}

bool WindowsDevice::visible() const {
  for (const std::unique_ptr<WindowsWindow>& window : windows_) {
    if (window->visible()) return true;
  }
  return false;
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
  // The bands are found once and painted by each window at its own layout.
  const std::vector<PictureBand>& changed = shown_.catchUp(screen, frame.blinkLit);
  const bool noteNow = !message_.empty() && windows_.front()->fullscreen();
  // A note that goes stands over rows that need not have changed: only the whole picture
  // painted again removes it.
  const bool whole = frame.whole || (noteShown_ && !noteNow);
  for (const std::unique_ptr<WindowsWindow>& window : windows_) {
    window->present(shown_, changed, whole);
  }
  noteShown_ = noteNow;
  if (noteShown_) windows_.front()->drawNote(message_);
  return false;
}

bool WindowsDevice::showStatus(const HostStatus& status) {
  if (role_ != WindowsWindow::Role::Window) return false;
  windows_.front()->setTitle(status.line);
  message_ = status.message;
  // The note comes (in full screen) or goes with the next frame.
  return noteShown_ || (windows_.front()->fullscreen() && !message_.empty());
}

}  // namespace pluvaro
