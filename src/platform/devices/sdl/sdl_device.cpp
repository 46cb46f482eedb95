#include "platform/devices/sdl/sdl_device.hpp"

#include <cstdlib>
#include <optional>

#include "platform/devices/sdl/sdl_key_map.hpp"
#include "services/message_text.hpp"

namespace pluvaro {
namespace {

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// SDL's video drivers for the desktop's display servers that are announced, X11 first.
std::string desktopVideoDrivers() {
  std::string drivers;
  if (isSet("DISPLAY")) drivers = "x11";
  if (isSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

// The announced displays with their values, for the user: "DISPLAY=:1 or WAYLAND_DISPLAY=w-0".
std::string announcedDisplays() {
  std::string displays;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!isSet(variable)) continue;
    if (!displays.empty()) displays += " or ";
    displays += std::string(variable) + "=" + escapedForMessage(std::getenv(variable));
  }
  return displays;
}

}  // namespace

Result<std::unique_ptr<SdlDevice>> SdlDevice::open() {
  // Without a desktop SDL could still take over a console's display; the terminal is the
  // better host then.
  const std::string drivers = desktopVideoDrivers();
  if (drivers.empty()) return Failure{"neither DISPLAY nor WAYLAND_DISPLAY is set"};
  Result<std::unique_ptr<SdlWindow>> window = SdlWindow::open(drivers);
  if (!window) {
    return Failure{"could not open " + announcedDisplays() + ": " +
                   std::string(displayNotAnswering) + "; SDL says: " + window.error()};
  }
  return std::unique_ptr<SdlDevice>(new SdlDevice(std::move(*window)));
}

DeviceFacts SdlDevice::facts() const {
  return {.framePeriodNanos = 1'000'000'000ULL / static_cast<unsigned>(window_->refreshRate()),
          .graphics = true,
          .keyboard = true};
}

DeviceInput SdlDevice::pump() {
  DeviceInput input;
  SDL_Event event;
  while (!input.gone && SDL_PollEvent(&event) != 0) translate(event, input);
  return input;
}

void SdlDevice::translate(const SDL_Event& event, DeviceInput& input) {
  switch (event.type) {
    case SDL_QUIT:
      input.gone = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) input.gone = true;
      input.redraw = true;  // exposed, resized, shown again, moved to another display, ...
      break;
    case SDL_RENDER_DEVICE_RESET:
      window_->forgetTextures();
      input.redraw = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      input.redraw = true;
      break;
    case SDL_KEYDOWN:
      translateKeyPress(event.key, input);
      break;
    case SDL_TEXTINPUT:
      for (const KeyText key : typedKeys(event.text.text)) input.keys.push_back(key);
      break;
    default:
      break;
  }
}

void SdlDevice::translateKeyPress(const SDL_KeyboardEvent& press, DeviceInput& input) {
  const SDL_Keycode key = press.keysym.sym;
  const std::uint16_t modifiers = press.keysym.mod;
  if (const std::optional<HostCommand> command = hostCommandFor(key, modifiers)) {
    if (press.repeat == 0 || repeatsWhenHeld(*command)) input.commands.push_back(*command);
    return;
  }
  if (const std::optional<KeyText> text = keyTextForKeyPress(key, modifiers)) {
    input.keys.push_back(*text);
  }
}

bool SdlDevice::showStatus(const HostStatus& status) {
  window_->setTitle(status.line);
  message_ = status.message;
  // The note comes (in full screen) or goes with the next frame.
  return noteShown_ || (window_->fullscreen() && !message_.empty());
}

bool SdlDevice::present(const Screen& screen, const Frame& frame) {
  noteShown_ = !message_.empty() && window_->fullscreen();
  const PictureSize drawable = window_->present(screen, frame.blinkLit, noteShown_ ? message_ : "");
  // The graphics driver may still hold its buffer at the window's old size for the first frame
  // at a new size (Mesa's software GL does when the window was resized before its first frame,
  // and shows a clipped picture); the next frame is drawn at the size that is really there.
  const bool drawAgain = drawable != presentedDrawable_;
  presentedDrawable_ = drawable;
  return drawAgain;
}

}  // namespace pluvaro
