/*
 * Replays a program's terminal output on a canvas of pixels. canvasAfter walks from one escape
 * sequence to the next: addText keeps the plain text between them, lay decodes a sixel picture and
 * paints it at the cursor's cell, and clear empties the canvas on a full erase. The cursor is
 * followed only roughly: its row changes with line feeds and the two positioning sequences, its
 * column with ESC [ H alone, and neither text nor pictures move it sideways.
 */
#include "support/sixel_canvas.hpp"

#include <sixel.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

namespace pluvaro::testing {
namespace {

// Moves `at` past the digits it read: from the start of "12;5" it returns 12 and leaves `at` on
// the semicolon. Without a digit it returns 0 and `at` stays.
int numberAt(std::string_view text, std::size_t& at) {
  int value = 0;
  const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
  at = static_cast<std::size_t>(result.ptr - text.data());
  return value;
}

// The count of undecodable pictures is kept, so that an erase does not hide a decoding failure
// from the test.
void clear(SixelCanvas& canvas) {
  canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * canvas.height, Colour{});
  canvas.pictures = 0;
  canvas.texts.clear();
}

// The text between two escape sequences: its printable runs on `row`, which line feeds move on.
void addText(SixelCanvas& canvas, std::string_view text, int& row) {
  std::string run;
  const auto endRun = [&] {
    if (!run.empty()) canvas.texts.push_back({row, run});
    run.clear();
  };
  for (const char c : text) {
    if (c == '\n') {
      endRun();
      ++row;
    } else if (static_cast<unsigned char>(c) >= ' ') {
      // Compared as unsigned, the bytes of UTF-8 characters above 0x7F count as printable and stay
      // in the run.
      run += c;
    } else {
      endRun();
    }
  }
  endRun();
}

void lay(SixelCanvas& canvas, std::string_view picture, int left, int top) {
  std::string bytes(picture);
  unsigned char* indices = nullptr;
  unsigned char* palette = nullptr;
  int width = 0, height = 0, colours = 0;
  if (SIXEL_FAILED(sixel_decode_raw(reinterpret_cast<unsigned char*>(bytes.data()),
                                    static_cast<int>(bytes.size()), &indices, &width, &height,
                                    &palette, &colours, nullptr))) {
    ++canvas.undecodable;
    return;
  }
  // What reaches beyond the right or bottom edge is cut off.
  for (int y = 0; y < height && top + y < canvas.height; ++y) {
    for (int x = 0; x < width && left + x < canvas.width; ++x) {
      const int index = indices[y * width + x];
      const unsigned char* rgb = palette + 3 * static_cast<std::ptrdiff_t>(index);
      canvas.pixels[static_cast<std::size_t>(top + y) * canvas.width + left + x] =
          Colour{rgb[0], rgb[1], rgb[2]};
    }
  }
  ++canvas.pictures;
  std::free(indices);
  std::free(palette);
}

bool near(std::uint8_t shown, std::uint8_t wanted) {
  return std::abs(int{shown} - int{wanted}) <= 3;
}

}  // namespace

bool isSixelColour(const Colour& shown, const Colour& wanted) {
  return near(shown.red, wanted.red) && near(shown.green, wanted.green) &&
         near(shown.blue, wanted.blue);
}

SixelCanvas canvasAfter(std::string_view output, int columns, int rows, int cellWidth,
                        int cellHeight) {
  SixelCanvas canvas;
  canvas.width = columns * cellWidth;
  canvas.height = rows * cellHeight;
  clear(canvas);
  int row = 1, column = 1;
  std::size_t at = 0;
  for (;;) {
    // A two-character step at the end of the loop can pass the end of the output, for instance
    // after a final ESC (, and substr would then throw.
    at = std::min(at, output.size());
    const std::size_t escape = output.find('\x1b', at);
    addText(canvas, output.substr(at, escape == std::string_view::npos ? escape : escape - at),
            row);
    if (escape == std::string_view::npos) break;
    at = escape + 1;
    if (at >= output.size()) break;
    if (output[at] == 'P') {
      // A device control string up to the string terminator: a sixel picture.
      const std::size_t end = output.find("\x1b\\", at);
      if (end == std::string_view::npos) break;
      // The slice runs from the ESC before the P through the two-byte terminator. Cells count from
      // 1: column 3 with cells 10 wide starts at pixel 20.
      lay(canvas, output.substr(at - 1, end + 2 - (at - 1)), (column - 1) * cellWidth,
          (row - 1) * cellHeight);
      at = end + 2;
    } else if (output[at] == '[') {
      ++at;
      std::size_t parameters = at;
      while (at < output.size() &&
             ((output[at] >= '0' && output[at] <= '9') || output[at] == ';' || output[at] == '?')) {
        ++at;
      }
      if (at >= output.size()) break;
      const std::string_view text = output.substr(parameters, at - parameters);
      if (output[at] == 'H') {
        std::size_t in = parameters;
        // A missing number means 1: ESC [ H goes to row 1, column 1, and ESC [ ; 5 H to row 1,
        // column 5.
        row = text.empty() || text[0] == ';' ? 1 : numberAt(output, in);
        column = 1;
        if (const std::size_t separator = text.find(';'); separator != std::string_view::npos) {
          in = parameters + separator + 1;
          // Nothing follows the separator in ESC [ 5 ; H, so the column keeps the 1 set above.
          if (in < at) column = numberAt(output, in);
        }
      } else if (output[at] == 'd') {
        std::size_t in = parameters;
        row = text.empty() ? 1 : numberAt(output, in);
      } else if (output[at] == 'J' && text == "2") {
        // The cursor stays where it is, since this erase does not move it.
        clear(canvas);
      }
      // Steps over the final letter, which also skips the sequences that are not followed here,
      // such as colour changes.
      ++at;
    } else {
      // Another escape sequence: a character set's designation takes one more character.
      at += std::string_view("()*+").find(output[at]) != std::string_view::npos ? 2 : 1;
    }
  }
  return canvas;
}

}  // namespace pluvaro::testing
