#pragma once
// The host when no graphical display is available: the text mode is the terminal itself; every
// graphics mode is refused, as by a display that cannot show it.
#include <chrono>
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
  // Ends the program (ProgramEnd) when a stop signal came.
  void service() override;

  // Stops serving, restores the terminal and writes the text screen's non-blank lines to
  // standard output (coloured when it is a terminal), as the machine attached to it goes.
  void detach() override;

 private:
  TerminalHost() = default;

  std::unique_ptr<CursesTerminal> terminal_;
  std::chrono::steady_clock::time_point lastDraw_{};
  bool wholeRedrawWanted_ = true;
  int drawnColumns_ = 0;
};

}  // namespace pluvaro
