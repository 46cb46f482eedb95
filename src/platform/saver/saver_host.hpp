#pragma once
// The host as a screen saver: the screen drawn into a window of the screen-saver system (or the
// root window, or one of its own), no keys from anyone (the system owns keyboard and pointer),
// at most about 30 frames a second. The only key the program gets is the one StillScreenKey
// types to leave the title screen.
#include <chrono>
#include <memory>
#include <string>

#include "platform/realtime/real_time_host.hpp"
#include "platform/saver/saver_options.hpp"
#include "platform/saver/still_screen_key.hpp"
#include "platform/saver/x_saver_window.hpp"

namespace pluvaro {

class SaverHost final : public RealTimeHost {
 public:
  // Takes the window the options name; nullptr, with the reason in `why`, when it cannot.
  static std::unique_ptr<SaverHost> open(const SaverOptions& options, std::string& why);

  bool canShowMode(int) const override { return true; }
  // Ends the program (ProgramEnd, status 0) when the window is destroyed or a stop signal came.
  void service() override;
  // Stops serving and lets go of the window, as the machine attached to it goes.
  void detach() override;

 private:
  SaverHost() = default;
  void presentWhenDue();

  std::unique_ptr<XSaverWindow> window_;
  StillScreenKey stillScreenKey_;
  std::chrono::steady_clock::time_point lastPresent_{};
  bool redrawWanted_ = true;
  bool blinkLitShown_ = true;
};

}  // namespace pluvaro
