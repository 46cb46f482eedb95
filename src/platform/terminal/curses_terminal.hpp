#pragma once
// The terminal under curses: opened on the process's controlling terminal (so that standard
// output stays free for the last screen's lines), in its alternate screen, with the cursor
// hidden, keys read without waiting and Esc told apart from escape sequences within a few
// milliseconds.
#include <cstdio>
#include <memory>
#include <string>

#include <curses.h>

#include "platform/terminal/curses_colours.hpp"
#include "services/keys.hpp"
#include "services/screen.hpp"

namespace pluvaro {

class CursesTerminal {
 public:
  // Starts curses on /dev/tty; nullptr, with the reason in `why`, when there is no terminal.
  static std::unique_ptr<CursesTerminal> open(std::string& why);
  // Restores the terminal as it was.
  ~CursesTerminal();
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  // Pushes the keys typed since the last call; returns whether the terminal was resized.
  bool readKeys(KeyQueue& keys);
  // Shows the text screen; `whole` first clears the terminal (after a resize or a change of the
  // column count).
  void draw(const ScreenState& state, bool whole);

 private:
  CursesTerminal() = default;

  std::FILE* input_ = nullptr;
  std::FILE* output_ = nullptr;
  SCREEN* screen_ = nullptr;
  CursesColours colours_;
};

}  // namespace pluvaro
