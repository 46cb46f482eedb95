#pragma once
// What a terminal says it can do when asked at start-up: whether it shows sixel graphics, how
// many colour registers a picture may use, the largest picture it takes and the size of one
// character cell in pixels. A terminal that does not answer a question leaves its value unknown.
#include <string>
#include <string_view>

namespace pluvaro {

struct TerminalAbilities {
  bool sixel = false;        // the device attributes list 4
  int colourRegisters = 0;   // 0: unknown
  int maxGraphicWidth = 0;   // 0: unknown
  int maxGraphicHeight = 0;  // 0: unknown
  int cellWidth = 0;         // 0: unknown
  int cellHeight = 0;        // 0: unknown
  // Why the answers cannot be trusted (a character cell thousands of pixels wide, answers that
  // never end), so that only the text mode is shown; empty when they can.
  std::string implausible;
};

// The largest character cell a terminal may plausibly have, in pixels.
inline constexpr int largestCellWidth = 256, largestCellHeight = 512;

// The questions, in the order they are sent. The device attributes come last: every terminal
// answers them, and in order, so their answer tells that the others have come (or never will).
std::string terminalQuestions();

// Whether `replies` hold the answer to the device attributes, the last question.
bool repliesComplete(std::string_view replies);

// The abilities told in `replies` (everything the terminal sent back; other bytes, such as keys
// typed meanwhile, are passed over).
TerminalAbilities abilitiesFromReplies(std::string_view replies);

}  // namespace pluvaro
