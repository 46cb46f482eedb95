#pragma once
// What it offers, for the window of pluvaro.exe, and for the screen saver and its preview (/s,
// /p):
//   host keys     window all five: full screen, slower, faster, keep the picture, and with its
//                 recipe; /s, /p none
//   graphics      every mode
//   keyboard      window its keys; /s, /p none: the host types the key that leaves the title
//   full screen   window Alt+Enter; /s covers every monitor, one window on each
//   status line   window in the title, in full screen the message as a note; /s, /p none
//   frame period  window 1/60 s; /s, /p 1/30 s
//
// Pluvaro's devices on Windows: the screen saver's windows, one over each monitor (/s), each
// showing the same picture in its monitor's own 4:3 layout and laid out again when the monitors
// change, and its preview in the Screen Saver Settings dialog (/p): at most 30 frames a second,
// and nobody types on them (in /s any key, button or mouse move on any of its windows ends the
// saver, so the host types the one key that leaves the title screen); and the window of
// pluvaro.exe, with the keys of the Linux window: Alt+Enter for
// full screen, Ctrl+F11 and Ctrl+F12 for the speed, Ctrl+F5 and Ctrl+F6 to keep the picture. Its
// title shows the status; in full screen, where there is no title, a note over the picture shows
// the message.
#include <memory>
#include <string>
#include <vector>

#include "platform/devices/windows/windows_window.hpp"
#include "platform/shared/pacing/host_device.hpp"
#include "platform/shared/picture/shown_picture.hpp"
#include "services/result.hpp"

namespace pluvaro {

class WindowsDevice final : public HostDevice {
 public:
  // `parent`: the preview's parent window, or the window's owner (or nullptr).
  static Result<std::unique_ptr<WindowsDevice>> open(WindowsWindow::Role role, HWND parent);

  DeviceFacts facts() const override;
  // Ends the program (DeviceInput::gone) when the window is closed or its parent goes, or the
  // user is back at the screen saver.
  DeviceInput pump() override;
  bool visible() const override;
  bool present(const Screen& screen, const Frame& frame) override;
  bool showStatus(const HostStatus& status) override;
  void toggleFullScreen() override { windows_.front()->toggleFullscreen(); }
  void finish(const Screen&, const Frame&) override { windows_.clear(); }

 private:
  explicit WindowsDevice(WindowsWindow::Role role) : role_(role) {}
  void translate(const WindowsWindow::KeyEvent& key, DeviceInput& input) const;
  // Opens or moves the saver's windows onto the monitors as they are, the first (the main
  // monitor's, in the foreground) kept, so that the saver never loses the foreground to itself.
  bool layOutSaver(std::string& why);

  WindowsWindow::Role role_;
  // The one window, or the saver's, the main monitor's first.
  std::vector<std::unique_ptr<WindowsWindow>> windows_;
  ScrWake wake_;         // what ends the saver, for all of its windows
  ShownPicture shown_;   // what the windows show, whose changed bands each paints
  std::string message_;  // the status's message, shown as a note in full screen
  bool noteShown_ = false;
};

}  // namespace pluvaro
