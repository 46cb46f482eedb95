/*
 * Turns a PC cell's colour numbers into curses attributes and a colour pair. `start` records what
 * the terminal can show, and `look` relies on that, so it has to run first. Pairs are made on
 * demand, numbered from 1 up and kept for reuse.
 */
#include "platform/devices/terminal/curses_colours.hpp"

namespace pluvaro {
namespace {

// The curses colour number of each of the PC's eight basic colours.
constexpr std::array<short, 8> cursesColourOfPc{COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};

}  // namespace

void CursesColours::start() {
  colours_ = has_colors() && start_color() == OK;
  sixteen_ = colours_ && COLORS >= 16;
}

CursesLook CursesColours::look(int foreground, int background) {
  foreground &= 15;
  background &= 7;
  CursesLook look;
  const bool bright = foreground >= 8;
  if (!colours_) {
    if (bright) look.attributes |= A_BOLD;
    if (background != 0) look.attributes |= A_REVERSE;
    return look;
  }
  if (bright && !sixteen_) look.attributes |= A_BOLD;
  // One slot per combination: foreground 12 on background 1 is slot 97, and 15 on 7 is the last,
  // 127.
  short& pair = pairs_[static_cast<std::size_t>(foreground) * 8 + background];
  if (pair == 0 && nextPair_ < COLOR_PAIRS) {
    const short cursesForeground = static_cast<short>(
        cursesColourOfPc[static_cast<std::size_t>(foreground & 7)] + (bright && sixteen_ ? 8 : 0));
    if (init_pair(nextPair_, cursesForeground,
                  cursesColourOfPc[static_cast<std::size_t>(background)]) == OK) {
      // The number is used up only on success; after a failure the slot stays 0 and the next call
      // tries again.
      pair = nextPair_++;
    }
  }
  look.pair = pair;  // pair 0, the terminal's own colours, when no pair is left
  return look;
}

}  // namespace pluvaro
