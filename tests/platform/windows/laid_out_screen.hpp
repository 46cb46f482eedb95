#pragma once
// Whether a screenshot shows a 640 x 480 picture exactly as the one mapping of picture pixels to
// device pixels (placedEdge) lays it out: the bars black, each picture pixel on the screen
// pixels that placedEdge gives it, all of them in one colour. The picture is read from the first
// screen pixel of each of its pixels.
#include <optional>
#include <string>

#include "platform/shared/picture/picture_layout.hpp"
#include "support/xvfb_display.hpp"

namespace pluvaro::testing {

// Where the `area` of the screen (a monitor's, or the whole screen) is not the picture laid out
// at `place` within it: the first such screen pixel, else nothing.
std::optional<std::string> notLaidOut(const Screenshot& shot, const Rectangle& area,
                                      PicturePlace place);

// The picture that the `area` of the screen shows at `place`, read from the first screen pixel
// of each of its pixels, row by row.
std::vector<Colour> laidOutPicture(const Screenshot& shot, const Rectangle& area,
                                   PicturePlace place);

// The share of the picture's pixels that are lit.
double litShare(const std::vector<Colour>& picture);

}  // namespace pluvaro::testing
