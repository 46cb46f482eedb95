#pragma once
// What it offers, for the window of pluvaro.exe, and for the screen saver and its preview (/s,
// /p):
//   host keys     window all five: full screen, slower, faster, keep the picture, and with its
//                 recipe; /s, /p none
//   graphics      every mode
//   keyboard      window its keys; /s, /p none: the host types the key that leaves the title
//   full screen   window Alt+Enter; /s covers every monitor
//   status line   window in the title, in full screen the message as a note; /s, /p none
//   frame period  window 1/60 s; /s, /p 1/30 s
//
// Pluvaro's devices on Windows, one Win32Window each: the screen saver's window over every
// monitor (/s) and its preview in the Screen Saver Settings dialog (/p), at most 30 frames a
// second, on which nobody types (in /s any key, button or mouse move ends the saver, so the host
// types the one key that leaves the title screen); and the window of pluvaro.exe, with the keys
// of the Linux window: Alt+Enter for full screen, Ctrl+F11 and Ctrl+F12 for the speed, Ctrl+F5
// and Ctrl+F6 to keep the picture. Its title shows the status; in full screen, where there is no
// title, a note over the picture shows the message.
#include <memory>
#include <string>

#include "platform/devices/windows/win32_window.hpp"
#include "platform/shared/pacing/host_device.hpp"
#include "services/result.hpp"

namespace pluvaro {

class Win32Device final : public HostDevice {
 public:
  // `parent`: the preview's parent window, or the window's owner (or nullptr).
  static Result<std::unique_ptr<Win32Device>> open(Win32Window::Role role, HWND parent);

  DeviceFacts facts() const override;
  // Ends the program (DeviceInput::gone) when the window is closed or its parent goes, or the
  // user is back at the screen saver.
  DeviceInput pump() override;
  bool visible() const override { return window_->visible(); }
  bool present(const Screen& screen, const Frame& frame) override;
  bool showStatus(const HostStatus& status) override;
  void toggleFullScreen() override { window_->toggleFullscreen(); }
  void finish(const Screen&, const Frame&) override { window_.reset(); }

 private:
  explicit Win32Device(std::unique_ptr<Win32Window> window, Win32Window::Role role)
      : window_(std::move(window)), role_(role) {}
  void translate(const Win32Window::KeyEvent& key, DeviceInput& input) const;

  std::unique_ptr<Win32Window> window_;
  Win32Window::Role role_;
  std::string message_;  // the status's message, shown as a note in full screen
  bool noteShown_ = false;
};

}  // namespace pluvaro
