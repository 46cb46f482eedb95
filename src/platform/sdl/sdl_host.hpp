#pragma once
// The host on a desktop: the screen shown in a window, keys from the window, the system's
// clocks. Input is pumped and frames are presented on the logic's own thread, from service(),
// at most once per display refresh and only when the picture changed.
#include <chrono>
#include <memory>
#include <string>

#include "platform/realtime/real_time_host.hpp"
#include "platform/sdl/sdl_display.hpp"

namespace pluvaro {

class SdlHost final : public RealTimeHost {
 public:
  // Opens the window; nullptr, with the reason in `why`, when no graphical display can be
  // opened (no DISPLAY or WAYLAND_DISPLAY, or SDL's video or the window fails to start).
  static std::unique_ptr<SdlHost> open(std::string& why);

  // The window shows every mode.
  bool canShowMode(int) const override { return true; }
  // Ends the program (ProgramEnd) when the window is closed or a stop signal came.
  void service() override;

  // Stops serving and closes the window, as the machine attached to it goes.
  void detach() override;

 private:
  SdlHost() = default;
  void handleEvent(const SDL_Event& event);
  void handleKeyPress(const SDL_KeyboardEvent& press);
  void presentWhenDue();

  std::unique_ptr<SdlDisplay> display_;
  std::chrono::steady_clock::time_point lastPresent_{};
  bool redrawWanted_ = true;  // the window needs a new frame even if the picture is unchanged
  bool blinkLitShown_ = true;
  PictureSize presentedDrawable_;  // the window's drawable size at the last frame; 0 x 0 before
};

}  // namespace pluvaro
