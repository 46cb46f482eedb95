#pragma once
// The terminal under curses: opened on the process's controlling terminal (so that standard
// output stays free for the last screen's lines), in its alternate screen, with the cursor
// hidden, keys read without waiting and Esc told apart from escape sequences within a few
// milliseconds.
//
// A resize is told by SIGWINCH, which is blocked in the thread that opens the terminal (the
// program's only one) and taken up by readInput, so that any number of resizes between two
// reads is one: the size is asked of the terminal once and the screen drawn anew once. (Curses'
// own handler would have it clear the terminal for every one of them.)
#include <signal.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <curses.h>

#include "platform/devices/terminal/curses_colours.hpp"
#include "platform/shared/pacing/host_device.hpp"
#include "services/keys.hpp"
#include "services/result.hpp"
#include "services/screen.hpp"

namespace pluvaro {

class CursesTerminal {
 public:
  // Starts curses on /dev/tty; fails when there is no terminal.
  static Result<std::unique_ptr<CursesTerminal>> open();
  // Restores the terminal as it was.
  ~CursesTerminal();
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  // What was typed since the last call, and whether the terminal was resized (once however
  // often it was).
  DeviceInput readInput();
  // Shows the text screen, and `status` on the line below it when the terminal has one; `whole`
  // first clears the terminal (after a resize or a change of the column count, or after a
  // picture).
  void draw(const ScreenState& state, const std::string& status, bool whole);
  // The terminal's size in character cells.
  int columns() const;
  int rows() const;
  // Clears the terminal, pictures too, and shows `status` on its last line.
  void clearForPictures(const std::string& status);
  // Shows `status` on the terminal's last line, which pictures leave free.
  void drawStatusBelowPictures(const std::string& status);
  // Sends `bytes` (a picture) to the terminal after everything curses has sent.
  void write(std::string_view bytes);

 private:
  CursesTerminal() = default;
  // Takes up the resizes told since the last call; true when there were any, with curses set to
  // the terminal's size.
  bool resizedSinceLastRead();

  sigset_t resizeSignal_{};
  sigset_t previousMask_{};
  bool maskChanged_ = false;
  std::FILE* input_ = nullptr;
  std::FILE* output_ = nullptr;
  SCREEN* screen_ = nullptr;
  CursesColours colours_;
};

}  // namespace pluvaro
