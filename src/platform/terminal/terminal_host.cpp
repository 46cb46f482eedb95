#include "platform/terminal/terminal_host.hpp"

#include <unistd.h>

#include <cstdio>

#include "platform/terminal/screen_text.hpp"

namespace pluvaro {
namespace {

// The terminal is redrawn at most this often; curses sends only what changed.
constexpr std::chrono::milliseconds drawPeriod{20};

}  // namespace

std::unique_ptr<TerminalHost> TerminalHost::open(std::string& why) {
  std::unique_ptr<TerminalHost> host(new TerminalHost);
  host->terminal_ = CursesTerminal::open(why);
  if (host->terminal_ == nullptr) return nullptr;
  return host;
}

void TerminalHost::service() {
  endIfStopRequested();
  if (terminal_->readKeys(link().keys)) wholeRedrawWanted_ = true;
  const Screen& screen = link().screen;
  if (screen.state().columns != drawnColumns_) wholeRedrawWanted_ = true;
  if (!screen.changed() && !wholeRedrawWanted_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastDraw_ < drawPeriod) return;
  terminal_->draw(screen.state(), wholeRedrawWanted_);
  screen.markPresented();
  lastDraw_ = now;
  wholeRedrawWanted_ = false;
  drawnColumns_ = screen.state().columns;
}

void TerminalHost::detach() {
  stopTicking();
  if (terminal_ == nullptr) return;
  terminal_.reset();
  if (!attached()) return;
  const std::string lines = screenTextLines(link().screen.state(), isatty(STDOUT_FILENO) == 1);
  std::fwrite(lines.data(), 1, lines.size(), stdout);
  std::fflush(stdout);
}

}  // namespace pluvaro
