#pragma once
// What a sixel terminal shows of the pictures in a program's output: every sixel picture,
// decoded by libsixel, laid at the cursor's cell over what was there, and the whole canvas
// cleared where the terminal would be (erase in display). Of the text only the rows it was written
// on are kept, which is where a status line stands.
#include <string>
#include <string_view>
#include <vector>

#include "support/xvfb_display.hpp"

namespace pluvaro::testing {

struct SixelCanvas {
  int width = 0, height = 0;
  std::vector<Colour> pixels;  // row-major; black where nothing was drawn
  int pictures = 0;            // how many pictures were laid on it since it was last cleared
  int undecodable = 0;         // pictures libsixel could not decode
  // The runs of text written since it was last cleared, each with the row (from 1) it was
  // written on.
  struct Text {
    int row;
    std::string text;
  };
  std::vector<Text> texts;

  Colour at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Whether a colour that went through a sixel picture is `wanted`: sixel colours are percentages,
// so each part may be off by up to 3 of 255.
bool isSixelColour(const Colour& shown, const Colour& wanted);

// The terminal of `columns` x `rows` cells of `cellWidth` x `cellHeight` pixels after `output`.
SixelCanvas canvasAfter(std::string_view output, int columns, int rows, int cellWidth,
                        int cellHeight);

}  // namespace pluvaro::testing
