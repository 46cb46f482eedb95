#pragma once
// What it offers:
//   host keys     the speed and keeping the screen with its recipe (below); no full screen
//   graphics      only where the terminal shows sixel graphics, at most ten pictures a second
//   keyboard      the terminal's keys
//   full screen   none (the terminal is what it is)
//   status line   below the screen, or on the terminal's last line below a picture
//   frame period  20 ms
//
// The terminal as a paced host's device, when no graphical display is available: the text mode
// is the terminal itself. In a terminal that shows sixel graphics the graphics modes are
// pictures in it, at most ten a second so that a slow link keeps up; elsewhere every graphics
// mode is refused, as by a display that cannot show it. The status shows below the 80 x 25
// screen when the terminal is taller, and on the terminal's last line below a picture. Its host
// keys: Ctrl+F11 and Ctrl+F12 for the speed, Ctrl+F6 to keep the screen (the text screen drawn as
// the window draws it) with its recipe.
#include <memory>
#include <string>

#include "platform/devices/terminal/curses_terminal.hpp"
#include "platform/devices/terminal/terminal_picture.hpp"
#include "platform/shared/pacing/host_device.hpp"
#include "services/result.hpp"

namespace pluvaro {

class TerminalDevice final : public HostDevice {
 public:
  // Asks the terminal what it can do and takes it over; fails when there is no terminal.
  static Result<std::unique_ptr<TerminalDevice>> open();

  DeviceFacts facts() const override;
  // Why a terminal that said it shows sixel graphics gets the text mode only (its answers were
  // implausible); empty otherwise.
  const std::string& textOnlyBecause() const { return textOnlyBecause_; }
  DeviceInput pump() override;
  bool present(const Screen& screen, const Frame& frame) override;
  bool showStatus(const HostStatus& status) override;
  // A tenth of a second between pictures.
  std::uint64_t minimumIntervalNanos(const Screen& screen) const override;
  // Clears the pictures, restores the terminal and writes the text screen's non-blank lines to
  // standard output (coloured when it is a terminal).
  void finish(const Screen& last, const Frame& frame) override;

 private:
  TerminalDevice() = default;
  void presentPicture(const Screen& screen, bool blinkLit, bool whole);

  std::unique_ptr<CursesTerminal> terminal_;
  std::unique_ptr<TerminalPicture> sixel_;  // nullptr: the terminal shows no sixel graphics
  std::string status_;                      // the status line
  std::string textOnlyBecause_;
  int drawnColumns_ = 0;
  bool pictureShown_ = false;  // the last frame presented was a picture
  int pictureMode_ = 0;        // the graphics mode of the last picture presented
};

}  // namespace pluvaro
