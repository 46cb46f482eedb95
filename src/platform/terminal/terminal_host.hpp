#pragma once
// The host when no graphical display is available: the text mode is the terminal itself; every
// graphics mode is refused, as by a display that cannot show it. Ctrl+F11 and Ctrl+F12 change
// the emulated PC's speed, which is shown below the 80 x 25 screen when the terminal is taller.
#include <memory>
#include <string>

#include "platform/realtime/real_time_host.hpp"
#include "platform/terminal/curses_terminal.hpp"

namespace pluvaro {

class TerminalHost final : public RealTimeHost {
 public:
  // Takes over the terminal; nullptr, with the reason in `why`, when there is none.
  static std::unique_ptr<TerminalHost> open(std::string& why);

  bool canShowMode(int) const override { return false; }

  // Restores the terminal and writes the text screen's non-blank lines to standard output
  // (coloured when it is a terminal), as the machine attached to it goes.
  void detach() override;

 protected:
  void pumpInput() override;
  void presentFrame(const Screen& screen, bool blinkLit) override;
  void speedShown(const std::string& status, bool byUser) override;

 private:
  // The terminal is redrawn at most 50 times a second; curses sends only what changed.
  TerminalHost() : RealTimeHost(20'000'000) {}

  std::unique_ptr<CursesTerminal> terminal_;
  std::string status_;
  bool wholeRedrawWanted_ = true;
  int drawnColumns_ = 0;
};

}  // namespace pluvaro
