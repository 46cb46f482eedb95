#pragma once
// The host on a desktop: the screen shown in a window, keys from the window. The window's own
// keys (Alt+Enter for full screen, Ctrl+F11 and Ctrl+F12 for the speed, Ctrl+F5 to keep a
// picture, Ctrl+F6 to keep it with its recipe) are handled here and never reach the program. The
// title shows the speed; in full screen, where there is no title, a short note over the picture
// says what a key did.
#include <chrono>
#include <memory>
#include <string>

#include "platform/devices/sdl/sdl_display.hpp"
#include "platform/shared/realtime/real_time_host.hpp"

namespace pluvaro {

class SdlHost final : public RealTimeHost {
 public:
  // Opens the window; nullptr, with the reason in `why`, when no graphical display can be
  // opened (no DISPLAY or WAYLAND_DISPLAY, or SDL's video or the window fails to start on the
  // display they name); the reason names the variables and their values.
  static std::unique_ptr<SdlHost> open(std::string& why);

  // The window shows every mode.
  bool canShowMode(int) const override { return true; }
  // Closes the window, as the machine attached to it goes.
  void detach() override { display_.reset(); }

 protected:
  // Ends the program (ProgramEnd) when the window is closed.
  void pumpInput() override;
  bool visible() const override { return display_->visible(); }
  void presentFrame(const Screen& screen, bool blinkLit) override;
  void speedShown(const std::string& status, bool byUser) override;
  // Says `message` for two seconds: in the title, and over the picture in full screen.
  void tell(const std::string& message) override;

 private:
  SdlHost() = default;
  void handleEvent(const SDL_Event& event);
  void handleKeyPress(const SDL_KeyboardEvent& press);
  void keepPicture();
  void keepRecipe();
  void showTitle();

  std::unique_ptr<SdlDisplay> display_;
  PictureSize presentedDrawable_;  // the window's drawable size at the last frame; 0 x 0 before
  std::string speedStatus_;
  std::string message_;  // said until messageEnds_
  std::chrono::steady_clock::time_point messageEnds_{};
  bool noteShown_ = false;
};

}  // namespace pluvaro
