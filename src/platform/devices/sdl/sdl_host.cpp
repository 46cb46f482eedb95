#include "platform/devices/sdl/sdl_host.hpp"

#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/devices/sdl/sdl_key_map.hpp"
#include "platform/shared/png/kept_picture.hpp"
#include "platform/shared/recipe/kept_recipe.hpp"
#include "services/unwind.hpp"

namespace pluvaro {
namespace {

constexpr std::chrono::seconds messageDuration{2};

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
    displays += std::string(variable) + "=" + std::getenv(variable);
  }
  return displays;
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
  if (host->display_ == nullptr) {
    why = "could not open " + announcedDisplays() + ": " + why;
    return nullptr;
  }
  host->setFramePeriod(1'000'000'000ULL / static_cast<unsigned>(host->display_->refreshRate()));
  host->speedStatus_ = host->speed().text();
  host->showTitle();
  return host;
}

void SdlHost::pumpInput() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handleEvent(event);
  if (!message_.empty() && std::chrono::steady_clock::now() >= messageEnds_) {
    message_.clear();
    showTitle();
    if (noteShown_) requestRedraw();
  }
}

void SdlHost::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw ProgramEnd{0, ""};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw ProgramEnd{0, ""};
      requestRedraw();  // exposed, resized, shown again, moved to another display, ...
      break;
    case SDL_RENDER_DEVICE_RESET:
      display_->forgetTextures();
      requestRedraw();
      break;
    case SDL_RENDER_TARGETS_RESET:
      requestRedraw();
      break;
    case SDL_KEYDOWN:
      handleKeyPress(event.key);
      break;
    case SDL_TEXTINPUT:
      for (const KeyText key : typedKeys(event.text.text)) typeKey(key);
      break;
    default:
      break;
  }
}

void SdlHost::handleKeyPress(const SDL_KeyboardEvent& press) {
  const SDL_Keycode key = press.keysym.sym;
  const std::uint16_t modifiers = press.keysym.mod;
  switch (windowKeyFor(key, modifiers)) {
    case WindowKey::FullscreenToggle:
      if (press.repeat == 0) {
        display_->toggleFullscreen();
        requestRedraw();
      }
      return;
    case WindowKey::Slower:
      slowerSpeed();
      return;
    case WindowKey::Faster:
      fasterSpeed();
      return;
    case WindowKey::KeepPicture:
      if (press.repeat == 0) keepPicture();
      return;
    case WindowKey::KeepRecipe:
      if (press.repeat == 0) keepRecipe();
      return;
    case WindowKey::None:
      break;
  }
  if (const std::optional<KeyText> text = keyTextForKeyPress(key, modifiers)) typeKey(*text);
}

void SdlHost::keepPicture() {
  const KeptPicture kept =
      pluvaro::keepPicture(link().screen, picturesFolder(), keptPictureStem(std::time(nullptr)));
  tell(kept.file.empty() ? "could not save: " + kept.failure
                         : "saved " + kept.file.filename().string());
}

void SdlHost::keepRecipe() {
  const KeptRecipe kept = keepPictureAndRecipe(link().screen, recipeOfScreen(), picturesFolder(),
                                               keptPictureStem(std::time(nullptr)));
  tell(keptRecipeMessage(kept));
}

void SdlHost::speedShown(const std::string& status, bool byUser) {
  speedStatus_ = status;
  if (byUser) {
    tell(status);
  } else if (message_.empty()) {
    showTitle();
  }
}

void SdlHost::tell(const std::string& message) {
  message_ = message;
  messageEnds_ = std::chrono::steady_clock::now() + messageDuration;
  showTitle();
  if (display_->fullscreen() || noteShown_) requestRedraw();
}

void SdlHost::showTitle() {
  display_->setTitle("Pluvaro \xE2\x80\x94 " + (message_.empty() ? speedStatus_ : message_));
}

void SdlHost::presentFrame(const Screen& screen, bool blinkLit) {
  noteShown_ = !message_.empty() && display_->fullscreen();
  const PictureSize drawable = display_->present(screen, blinkLit, noteShown_ ? message_ : "");
  // The graphics driver may still hold its buffer at the window's old size for the first frame
  // at a new size (Mesa's software GL does when the window was resized before its first frame,
  // and shows a clipped picture); the next frame is drawn at the size that is really there.
  if (drawable != presentedDrawable_) requestRedraw();
  presentedDrawable_ = drawable;
}

}  // namespace pluvaro
