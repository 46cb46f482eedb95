// Viewports and the drawing primitives of the graphics modes. Coordinates are widened to int
// before the origin is added, so no argument can overflow; every pixel is clipped before it is
// stored.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "services/screen.hpp"

namespace pluvaro {

void Screen::plot(int x, int y, std::uint8_t colour) {
  if (x < state_.clipLeft || x > state_.clipRight || y < state_.clipTop || y > state_.clipBottom) {
    return;
  }
  state_.frame[static_cast<std::size_t>(y) * state_.pixelWidth + x] = colour;
  ++version_;
}

// Fills the rectangle (corners included, left <= right, top <= bottom), which the caller has
// already cut to the screen.
void Screen::fillRectangle(int left, int top, int right, int bottom, std::uint8_t colour) {
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) {
    std::memset(&state_.frame[static_cast<std::size_t>(y) * state_.pixelWidth + left], colour,
                static_cast<std::size_t>(right - left) + 1);
  }
  ++version_;
}

// The row y from xa to xb (in either order), cut to the bounds.
void Screen::horizontalSpan(int y, int xa, int xb, std::uint8_t colour, int left, int right,
                            int top, int bottom) {
  if (y < top || y > bottom) return;
  fillRectangle(std::max(std::min(xa, xb), left), y, std::min(std::max(xa, xb), right), y, colour);
}

// The column x from ya to yb (in either order), cut to the bounds.
void Screen::verticalSpan(int x, int ya, int yb, std::uint8_t colour, int left, int right, int top,
                          int bottom) {
  if (x < left || x > right) return;
  fillRectangle(x, std::max(std::min(ya, yb), top), x, std::min(std::max(ya, yb), bottom), colour);
}

ErrorCode Screen::setViewport(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                              std::optional<std::int16_t> fillColour,
                              std::optional<std::int16_t> outlineColour, CoordinateMode mode) {
  if (!isGraphics()) return ErrorCode::IllegalFunctionCall;
  // The old viewport goes first, also when the new one is refused.
  setWholeScreenViewport();
  const int width = state_.pixelWidth, height = state_.pixelHeight;
  auto offScreen = [&](int x, int y) { return x < 0 || x >= width || y < 0 || y >= height; };
  if (x1 == x2 || y1 == y2 || offScreen(x1, y1) || offScreen(x2, y2)) {
    return ErrorCode::IllegalFunctionCall;
  }
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (fillColour) {
    fillRectangle(left, top, right, bottom, colourMap_[static_cast<std::uint8_t>(*fillColour)]);
  }
  if (outlineColour) {
    // One pixel outside the viewport, cut to the screen only: a side off the screen is dropped.
    const std::uint8_t colour = colourMap_[static_cast<std::uint8_t>(*outlineColour)];
    const int l = left - 1, t = top - 1, r = right + 1, b = bottom + 1;
    horizontalSpan(b, l, r, colour, 0, width - 1, 0, height - 1);
    horizontalSpan(t, l, r, colour, 0, width - 1, 0, height - 1);
    verticalSpan(r, t, b, colour, 0, width - 1, 0, height - 1);
    verticalSpan(l, t, b, colour, 0, width - 1, 0, height - 1);
  }
  state_.viewportActive = true;
  state_.clipLeft = static_cast<std::int16_t>(left);
  state_.clipTop = static_cast<std::int16_t>(top);
  state_.clipRight = static_cast<std::int16_t>(right);
  state_.clipBottom = static_cast<std::int16_t>(bottom);
  if (mode == CoordinateMode::Relative) {
    state_.originX = static_cast<std::int16_t>(left);
    state_.originY = static_cast<std::int16_t>(top);
    state_.lastPoint = Point{static_cast<std::int16_t>((right - left) / 2),
                             static_cast<std::int16_t>((bottom - top) / 2)};
  }
  fitPenArea();
  return ErrorCode::None;
}

ErrorCode Screen::resetViewport() {
  if (!isGraphics()) return ErrorCode::IllegalFunctionCall;
  setWholeScreenViewport();
  return ErrorCode::None;
}

// Bresenham stepping over the whole line from the first point to the second; only the points
// inside the clipping area are stored, so a cut line keeps the pixels of the uncut one. Moved
// coordinates lie within -32768..33407, so the error terms fit easily in int.
ErrorCode Screen::drawLineSlow(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                               std::int16_t colour) {
  if (!isGraphics()) return ErrorCode::IllegalFunctionCall;
  const std::uint8_t mapped = colourMap_[static_cast<std::uint8_t>(colour)];
  int x = x1 + state_.originX, y = y1 + state_.originY;
  const int endX = x2 + state_.originX, endY = y2 + state_.originY;
  const int dx = std::abs(endX - x), dy = -std::abs(endY - y);
  const int stepX = x < endX ? 1 : -1, stepY = y < endY ? 1 : -1;
  int error = dx + dy;
  while (true) {
    plot(x, y, mapped);
    if (x == endX && y == endY) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
  state_.lastPoint = Point{x2, y2};
  return ErrorCode::None;
}

ErrorCode Screen::drawBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                          std::int16_t colour) {
  if (!isGraphics()) return ErrorCode::IllegalFunctionCall;
  const std::uint8_t mapped = colourMap_[static_cast<std::uint8_t>(colour)];
  const int ax = x1 + state_.originX, ay = y1 + state_.originY;
  const int bx = x2 + state_.originX, by = y2 + state_.originY;
  const int left = state_.clipLeft, right = state_.clipRight;
  const int top = state_.clipTop, bottom = state_.clipBottom;
  horizontalSpan(by, ax, bx, mapped, left, right, top, bottom);
  horizontalSpan(ay, ax, bx, mapped, left, right, top, bottom);
  verticalSpan(bx, ay, by, mapped, left, right, top, bottom);
  verticalSpan(ax, ay, by, mapped, left, right, top, bottom);
  state_.lastPoint = Point{x2, y2};
  return ErrorCode::None;
}

ErrorCode Screen::fillBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                          std::int16_t colour) {
  if (!isGraphics()) return ErrorCode::IllegalFunctionCall;
  const int ax = x1 + state_.originX, ay = y1 + state_.originY;
  const int bx = x2 + state_.originX, by = y2 + state_.originY;
  fillRectangle(std::max<int>(std::min(ax, bx), state_.clipLeft),
                std::max<int>(std::min(ay, by), state_.clipTop),
                std::min<int>(std::max(ax, bx), state_.clipRight),
                std::min<int>(std::max(ay, by), state_.clipBottom),
                colourMap_[static_cast<std::uint8_t>(colour)]);
  state_.lastPoint = Point{x2, y2};
  return ErrorCode::None;
}

}  // namespace pluvaro
