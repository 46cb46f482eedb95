#include "platform/sdl/sdl_host.hpp"

#include <cstdlib>
#include <optional>

#include "platform/sdl/sdl_key_map.hpp"
#include "services/unwind.hpp"

namespace pluvaro {
namespace {

// Mode 10's colour 2 is lit and dark by turns, each for 16 frames of a 60 Hz display, as the
// EGA's blink.
constexpr std::chrono::microseconds blinkPhase{266'667};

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

}  // namespace

std::unique_ptr<SdlHost> SdlHost::open(std::string& why) {
  // Without a desktop SDL could still take over a console's display; the terminal is the
  // better host then.
  const std::string drivers = desktopVideoDrivers();
  if (drivers.empty()) {
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  std::unique_ptr<SdlHost> host(new SdlHost);
  host->display_ = SdlDisplay::open(drivers, why);
  if (host->display_ == nullptr) return nullptr;
  return host;
}

void SdlHost::detach() {
  stopTicking();
  display_.reset();
}

void SdlHost::service() {
  endIfStopRequested();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handleEvent(event);
  presentWhenDue();
}

void SdlHost::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw ProgramEnd{0, ""};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw ProgramEnd{0, ""};
      redrawWanted_ = true;  // exposed, resized, moved to another display, ...
      break;
    case SDL_RENDER_DEVICE_RESET:
      display_->forgetTextures();
      redrawWanted_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      redrawWanted_ = true;
      break;
    case SDL_KEYDOWN:
      handleKeyPress(event.key);
      break;
    case SDL_TEXTINPUT:
      pushTypedText(event.text.text, link().keys);
      break;
    default:
      break;
  }
}

void SdlHost::handleKeyPress(const SDL_KeyboardEvent& press) {
  const SDL_Keycode key = press.keysym.sym;
  const std::uint16_t modifiers = press.keysym.mod;
  if (isFullscreenToggle(key, modifiers)) {
    if (press.repeat == 0) {
      display_->toggleFullscreen();
      redrawWanted_ = true;
    }
    return;
  }
  if (const std::optional<KeyText> text = keyTextForKeyPress(key, modifiers)) {
    link().keys.push(*text);
  }
}

void SdlHost::presentWhenDue() {
  const Screen& screen = link().screen;
  const auto now = std::chrono::steady_clock::now();
  const bool blinkLit =
      !screen.hasBlinkingColour() || (now.time_since_epoch() / blinkPhase) % 2 == 0;
  const bool blinkToggled = screen.hasBlinkingColour() && blinkLit != blinkLitShown_;
  if (!screen.changed() && !redrawWanted_ && !blinkToggled) return;
  const std::chrono::microseconds framePeriod{1'000'000 / display_->refreshRate()};
  if (now - lastPresent_ < framePeriod) return;
  const PictureSize drawable = display_->present(screen, blinkLit);
  screen.markPresented();
  lastPresent_ = now;
  // The graphics driver may still hold its buffer at the window's old size for the first frame
  // at a new size (Mesa's software GL does when the window was resized before its first frame,
  // and shows a clipped picture); the next frame is drawn at the size that is really there.
  redrawWanted_ = drawable != presentedDrawable_;
  presentedDrawable_ = drawable;
  blinkLitShown_ = blinkLit;
}

}  // namespace pluvaro
