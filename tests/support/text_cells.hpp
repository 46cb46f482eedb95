#pragma once
// Checks of text drawn on a graphics picture: that a cell shows the glyph of a character in a
// colour on colour 0, read back pixel by pixel against the display's font. `Picture` is anything
// with `pixel(x, y)` giving a colour number (the screen's state, a snapshot read back).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "services/font.hpp"

namespace pluvaro::testing {

template <class Picture>
::testing::AssertionResult cellShows(const Picture& picture, int cellHeight, int row, int column,
                                     std::uint8_t code, std::uint8_t colour) {
  const auto rows = glyphRows(cellHeight, code);
  const int left = 8 * (column - 1);
  const int top = cellHeight * (row - 1);
  for (int y = 0; y < cellHeight; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool set = (rows[static_cast<std::size_t>(y)] >> (7 - x)) & 1u;
      const int found = picture.pixel(left + x, top + y);
      const int expected = set ? colour : 0;
      if (found != expected) {
        return ::testing::AssertionFailure()
               << "cell at row " << row << ", column " << column << " should show code "
               << int{code} << " in colour " << int{colour} << ", but pixel (" << left + x << ", "
               << top + y << ") has colour " << found;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

template <class Picture>
::testing::AssertionResult textShows(const Picture& picture, int cellHeight, int row, int column,
                                     std::string_view text, std::uint8_t colour) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto result = cellShows(picture, cellHeight, row, column + static_cast<int>(i),
                            static_cast<std::uint8_t>(text[i]), colour);
    if (!result) return result << " (in \"" << std::string(text) << "\")";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace pluvaro::testing
