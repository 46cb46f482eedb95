#pragma once
// What it offers:
//   host keys     all five: full screen, slower, faster, keep the picture, keep it with its recipe
//   graphics      every mode
//   keyboard      the window's keys
//   full screen   Alt+Enter
//   status line   in the title; in full screen the message as a note over the picture
//   frame period  the display's refresh period
//
// The window on a desktop as a paced host's device: the screen shown in a window, keys from the
// window. Its host keys (Alt+Enter for full screen, Ctrl+F11 and Ctrl+F12 for the speed, Ctrl+F5
// to keep a picture, Ctrl+F6 to keep it with its recipe) never reach the program. The title
// shows the status; in full screen, where there is no title, a short note over the picture shows
// the status's message.
#include <memory>
#include <string>

#include "platform/devices/sdl/sdl_window.hpp"
#include "platform/shared/pacing/host_device.hpp"
#include "services/result.hpp"

namespace pluvaro {

class SdlDevice final : public HostDevice {
 public:
  // Opens the window; fails when no graphical display can be opened (no DISPLAY or
  // WAYLAND_DISPLAY, or SDL's video or the window fails to start on the display they name),
  // with a message that names the variables and their values.
  static Result<std::unique_ptr<SdlDevice>> open();

  DeviceFacts facts() const override;
  // Ends the program (DeviceInput::gone) when the window is closed.
  DeviceInput pump() override;
  bool visible() const override { return window_->visible(); }
  bool present(const Screen& screen, const Frame& frame) override;
  bool showStatus(const HostStatus& status) override;
  void toggleFullScreen() override { window_->toggleFullscreen(); }
  // Closes the window.
  void finish(const Screen&, const Frame&) override { window_.reset(); }

 private:
  explicit SdlDevice(std::unique_ptr<SdlWindow> window) : window_(std::move(window)) {}
  void translate(const SDL_Event& event, DeviceInput& input);
  void translateKeyPress(const SDL_KeyboardEvent& press, DeviceInput& input);

  std::unique_ptr<SdlWindow> window_;
  PictureSize presentedDrawable_;  // the window's drawable size at the last frame; 0 x 0 before
  std::string message_;            // the status's message, shown as a note in full screen
  bool noteShown_ = false;
};

}  // namespace pluvaro
