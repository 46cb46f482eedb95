/*
 * Turns the text screen into UTF-8 lines, with ANSI colours if wanted. Each row is cut after its
 * last non-blank character, then its cells are translated from code page 437 and appended one by
 * one. A colour sequence is written only where the colours differ from those of the cell before.
 */
#include "platform/devices/terminal/screen_text.hpp"

#include <array>

#include "services/codepage437.hpp"

namespace pluvaro {
namespace {

// The ANSI colour number (0 to 7) of each of the PC's eight basic colours.
constexpr std::array<int, 8> ansiColourOfPc{0, 4, 2, 6, 1, 5, 3, 7};

bool isBlank(std::uint8_t code) {
  // Code 255 is code page 437's no-break space, which looks as empty as 0 and the space.
  return code == 0 || code == ' ' || code == 255;
}

std::string ansiColours(const TextCell& cell) {
  const int foreground = cell.foreground % 16;
  const int background = cell.background % 8;
  // Bright colours use the codes from 90: foreground 12 gives 90 + 1 = 91, bright red.
  const int foregroundCode = (foreground < 8 ? 30 : 90) + ansiColourOfPc[foreground % 8];
  return "\x1b[" + std::to_string(foregroundCode) + ";" +
         std::to_string(40 + ansiColourOfPc[background]) + "m";
}

}  // namespace

void appendUtf8(char32_t character, std::string& text) {
  if (character < 0x80) {
    text += static_cast<char>(character);
  } else if (character < 0x800) {
    text += static_cast<char>(0xC0 | (character >> 6));
    text += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    // U+2588, the full block, becomes E2 96 88.
    text += static_cast<char>(0xE0 | (character >> 12));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (character >> 18));
    text += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  }
}

std::string screenTextLines(const ScreenState& state, bool withColours) {
  std::string lines;
  if (state.mode != 0) return lines;
  for (int row = 1; row <= state.rows; ++row) {
    int length = state.columns;
    while (length > 0 && isBlank(state.cell(row, length).character)) --length;
    // Blank rows are dropped between rows of text too, not only at the end.
    if (length == 0) continue;
    // Starts empty for each row, as the reset ending the row before has undone its colours.
    std::string colours;
    for (int column = 1; column <= length; ++column) {
      const TextCell& cell = state.cell(row, column);
      if (withColours) {
        const std::string wanted = ansiColours(cell);
        if (wanted != colours) lines += wanted;
        colours = wanted;
      }
      appendUtf8(cell.character == 0 ? U' ' : cp437ToUnicode[cell.character], lines);
    }
    if (withColours) lines += "\x1b[0m";
    lines += '\n';
  }
  return lines;
}

}  // namespace pluvaro
