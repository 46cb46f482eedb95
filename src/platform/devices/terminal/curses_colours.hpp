#pragma once
// The PC's text colours on a curses terminal: the 16 colours as they are when the terminal has
// them, else its 8 colours with bold for the bright ones. Colour pairs are made as the screen
// first uses them.
#include <array>
#include <cstdint>

#include <curses.h>

namespace pluvaro {

struct CursesLook {
  attr_t attributes = A_NORMAL;
  short pair = 0;
};

class CursesColours {
 public:
  // Call once curses has started.
  void start();
  // How foreground `foreground` (0 to 15) on background `background` (0 to 7) is shown.
  CursesLook look(int foreground, int background);

 private:
  bool colours_ = false;
  bool sixteen_ = false;
  std::array<short, std::size_t{16} * 8> pairs_{};  // 0: not made yet
  short nextPair_ = 1;
};

}  // namespace pluvaro
