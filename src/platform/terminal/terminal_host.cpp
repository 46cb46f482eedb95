/*
 * Polled input becomes typed keys, speed steps and redraw requests, and presentFrame later draws
 * the screen with the latest status line; detach gives the terminal back before printing the last
 * screen.
 */
#include "platform/terminal/terminal_host.hpp"

#include <unistd.h>

#include <cstdio>

#include "platform/terminal/screen_text.hpp"

namespace pluvaro {

std::unique_ptr<TerminalHost> TerminalHost::open(std::string& why) {
  std::unique_ptr<TerminalHost> host(new TerminalHost);
  host->terminal_ = CursesTerminal::open(why);
  if (host->terminal_ == nullptr) return nullptr;
  host->status_ = "Pluvaro \xE2\x80\x94 " + host->speed().text();
  return host;
}

void TerminalHost::pumpInput() {
  CursesTerminal::Input input = terminal_->readInput();
  for (const KeyText key : input.keys) typeKey(key);
  // The sign gives the direction: 2 calls fasterSpeed twice, -1 calls slowerSpeed once, 0 skips
  // both loops.
  for (; input.speedSteps > 0; --input.speedSteps) fasterSpeed();
  for (; input.speedSteps < 0; ++input.speedSteps) slowerSpeed();
  const Screen& screen = link().screen;
  // Going from 80 to 40 columns would leave old cells on the right, so a new width also forces a
  // clear; the flag holds until a frame is drawn.
  if (input.resized || screen.state().columns != drawnColumns_) {
    wholeRedrawWanted_ = true;
    requestRedraw();
  }
}

void TerminalHost::speedShown(const std::string& status, bool) {
  status_ = "Pluvaro \xE2\x80\x94 " + status;
  requestRedraw();
}

void TerminalHost::presentFrame(const Screen& screen, bool) {
  terminal_->draw(screen.state(), status_, wholeRedrawWanted_);
  wholeRedrawWanted_ = false;
  drawnColumns_ = screen.state().columns;
}

void TerminalHost::detach() {
  if (terminal_ == nullptr) return;
  // Curses must end first, or lines printed to the terminal would be lost with its alternate
  // screen.
  terminal_.reset();
  if (!attached()) return;
  const std::string lines = screenTextLines(link().screen.state(), isatty(STDOUT_FILENO) == 1);
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fflush(stdout);
}

}  // namespace pluvaro
