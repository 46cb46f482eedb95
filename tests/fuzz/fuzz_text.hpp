#pragma once
// What the fuzz targets demand of the texts that the program writes from arbitrary input: the
// messages that say why an input is refused, and the scripts made from what was read.
#include <algorithm>
#include <string_view>

namespace pluvaro::fuzz {

// Printable ASCII alone: a message that no input can break over lines or turn into a terminal's
// control sequence.
inline bool oneLineOfText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Lines of printable ASCII: a script that any shell or editor reads as it was written.
inline bool linesOfText(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == '\n' || (c >= ' ' && c <= '~'); });
}

}  // namespace pluvaro::fuzz
