#pragma once
// What it offers:
//   host keys     none (the screen-saver system owns keyboard and pointer)
//   graphics      every mode
//   keyboard      none: the host types the key that leaves the title screen
//   full screen   none of its own (the window it is given)
//   status line   none
//   frame period  1/30 s
//
// The screen saver as a paced host's device: the screen drawn into a window of the screen-saver
// system (or the root window, or one of its own), at most 30 frames a second. Nobody types on
// it (the system owns keyboard and pointer), so the host types the one key that leaves the
// title screen (StillScreenKey).
#include <memory>

#include "platform/devices/saver/saver_options.hpp"
#include "platform/devices/saver/saver_window.hpp"
#include "platform/shared/pacing/host_device.hpp"
#include "services/result.hpp"

namespace pluvaro {

class SaverDevice final : public HostDevice {
 public:
  // Takes the window the options name; fails when it cannot.
  static Result<std::unique_ptr<SaverDevice>> open(const SaverOptions& options);

  DeviceFacts facts() const override;
  // Ends the program (DeviceInput::gone) when the window is destroyed.
  DeviceInput pump() override;
  bool visible() const override { return window_->visible(); }
  bool present(const Screen& screen, const Frame& frame) override;
  // A screen saver shows no status.
  bool showStatus(const HostStatus&) override { return false; }
  // Lets go of the window.
  void finish(const Screen&, const Frame&) override { window_.reset(); }

 private:
  explicit SaverDevice(std::unique_ptr<SaverWindow> window) : window_(std::move(window)) {}

  std::unique_ptr<SaverWindow> window_;
};

}  // namespace pluvaro
