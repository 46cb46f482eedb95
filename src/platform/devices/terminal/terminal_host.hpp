#pragma once
// The host when no graphical display is available: the text mode is the terminal itself. In a
// terminal that shows sixel graphics the graphics modes are pictures in it; elsewhere every
// graphics mode is refused, as by a display that cannot show it. Ctrl+F11 and Ctrl+F12 change
// the emulated PC's speed, which is shown below the 80 x 25 screen when the terminal is taller,
// and on the terminal's last line below a picture. Ctrl+F6 keeps the screen as a picture (the
// text screen drawn as the window draws it) with its recipe in the pictures folder.
#include <chrono>
#include <memory>
#include <string>

#include "platform/devices/terminal/curses_terminal.hpp"
#include "platform/devices/terminal/sixel_screen.hpp"
#include "platform/shared/realtime/real_time_host.hpp"

namespace pluvaro {

class TerminalHost final : public RealTimeHost {
 public:
  // Asks the terminal what it can do and takes it over; nullptr, with the reason in `why`, when
  // there is no terminal.
  static std::unique_ptr<TerminalHost> open(std::string& why);

  bool canShowMode(int) const override { return sixel_ != nullptr; }

  // Clears the pictures, restores the terminal and writes the text screen's non-blank lines to
  // standard output (coloured when it is a terminal), as the machine attached to it goes.
  void detach() override;

 protected:
  void pumpInput() override;
  void presentFrame(const Screen& screen, bool blinkLit) override;
  void speedShown(const std::string& status, bool byUser) override;
  // Shows `message` in the status line for two seconds.
  void tell(const std::string& message) override;

 private:
  // The terminal is redrawn at most 50 times a second; curses sends only what changed.
  TerminalHost() : RealTimeHost(20'000'000) {}
  void presentPicture(const Screen& screen, bool blinkLit);

  // Ctrl+F6: the screen kept as a picture with its recipe, which the status line tells.
  void keepRecipe();
  // The status line: the speed, or a message while one is shown.
  std::string shownStatus() const;

  std::unique_ptr<CursesTerminal> terminal_;
  std::unique_ptr<SixelScreen> sixel_;  // nullptr: the terminal shows no sixel graphics
  std::string status_;                  // the speed's status line
  std::string message_;  // shown in the status line instead of the speed until messageEnds_
  std::chrono::steady_clock::time_point messageEnds_{};
  bool wholeRedrawWanted_ = true;
  int drawnColumns_ = 0;
  bool pictureShown_ = false;  // the last frame presented was a picture
  std::chrono::steady_clock::time_point lastPicture_{};
};

}  // namespace pluvaro
