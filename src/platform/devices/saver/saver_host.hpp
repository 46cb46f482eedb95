#pragma once
// The host as a screen saver: the screen drawn into a window of the screen-saver system (or the
// root window, or one of its own), no keys from anyone (the system owns keyboard and pointer),
// at most 30 frames a second on the emulated PC of the chosen speed. The only key the program
// gets is the one StillScreenKey types to leave the title screen.
#include <memory>
#include <string>

#include "platform/devices/saver/saver_options.hpp"
#include "platform/devices/saver/still_screen_key.hpp"
#include "platform/devices/saver/x_saver_window.hpp"
#include "platform/shared/realtime/real_time_host.hpp"

namespace pluvaro {

class SaverHost final : public RealTimeHost {
 public:
  // Takes the window the options name; nullptr, with the reason in `why`, when it cannot.
  static std::unique_ptr<SaverHost> open(const SaverOptions& options, std::string& why);

  bool canShowMode(int) const override { return true; }
  // Lets go of the window, as the machine attached to it goes.
  void detach() override { window_.reset(); }

 protected:
  // Ends the program (ProgramEnd, status 0) when the window is destroyed.
  void pumpInput() override;
  bool visible() const override { return window_->shown(); }
  void presentFrame(const Screen& screen, bool blinkLit) override;

 private:
  SaverHost();

  std::unique_ptr<XSaverWindow> window_;
  StillScreenKey stillScreenKey_;
  std::uint64_t seenVersion_ = 0;
  bool wholeWanted_ = true;  // the next frame draws the whole window
};

}  // namespace pluvaro
