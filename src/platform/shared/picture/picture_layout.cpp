/*
 * Fits a picture of any pixel count into a drawable area at 4:3 using integer arithmetic.
 * layoutPicture finds the centred 4:3 area, and the whole-factor, filling and sampled placements
 * all start from it. placedEdge then turns picture columns and rows into device ones, and
 * placedBand applies it to both ends of a band. The functions keep no state, so they can be called
 * in any order.
 */
#include "platform/shared/picture/picture_layout.hpp"

#include <algorithm>
#include <numeric>

namespace pluvaro {

PictureLayout layoutPicture(int sourceWidth, int sourceHeight, int drawableWidth,
                            int drawableHeight) {
  PictureLayout layout;
  drawableWidth = std::max(drawableWidth, 1);
  drawableHeight = std::max(drawableHeight, 1);
  // Cross-multiplied test of width / height <= 4 / 3, so no fraction is lost. For 1920 x 1080,
  // 5760 > 4320: the height limits, giving 1440 x 1080 at x = 240.
  if (static_cast<long>(drawableWidth) * 3 <= static_cast<long>(drawableHeight) * 4) {
    layout.width = drawableWidth;
    layout.height = std::max(drawableWidth * 3 / 4, 1);
  } else {
    layout.height = drawableHeight;
    layout.width = std::max(drawableHeight * 4 / 3, 1);
  }
  layout.x = (drawableWidth - layout.width) / 2;
  layout.y = (drawableHeight - layout.height) / 2;
  layout.prescaleX = std::max(layout.width / std::max(sourceWidth, 1), 1);
  layout.prescaleY = std::max(layout.height / std::max(sourceHeight, 1), 1);
  return layout;
}

EnlargedPlace placeWithWholeFactors(int sourceWidth, int sourceHeight, int drawableWidth,
                                    int drawableHeight) {
  const PictureLayout area =
      layoutPicture(sourceWidth, sourceHeight, drawableWidth, drawableHeight);
  sourceWidth = std::max(sourceWidth, 1);
  sourceHeight = std::max(sourceHeight, 1);
  EnlargedPlace place;
  place.scaleY = area.prescaleY;
  // The width at 4:3 for that height, in whole source widths, rounded to the nearest.
  const long fourByThree = static_cast<long>(place.scaleY) * sourceHeight * 4;
  // Rounds fourByThree / (3 * sourceWidth) by adding half the divisor, doubled to stay whole. For
  // 320 x 200 in 1920 x 1080, scaleY is 5 and (8000 + 960) / 1920 gives 4.
  const long nearest = (2 * fourByThree + 3L * sourceWidth) / (6L * sourceWidth);
  // The upper limit matters when rounding went up: a factor above prescaleX would be wider than
  // the area.
  place.scaleX = static_cast<int>(std::clamp<long>(nearest, 1, area.prescaleX));
  place.left = area.x + (area.width - sourceWidth * place.scaleX) / 2;
  place.top = area.y + (area.height - sourceHeight * place.scaleY) / 2;
  return place;
}

int placedEdge(int index, int count, int placed) {
  if (count <= 0) return 0;
  // Adding count - 1 before dividing rounds up: pixel 1 of 320 placed on 1440 starts at 5, not 4.
  return static_cast<int>((static_cast<long>(index) * placed + count - 1) / count);
}

PicturePlace placeFilling(int sourceWidth, int sourceHeight, int drawableWidth,
                          int drawableHeight) {
  const PictureLayout area =
      layoutPicture(sourceWidth, sourceHeight, drawableWidth, drawableHeight);
  return {area.x, area.y, area.width, area.height};
}

PicturePlace placeSampled(int sourceWidth, int sourceHeight, int drawableWidth,
                          int drawableHeight) {
  const PicturePlace area = placeFilling(sourceWidth, sourceHeight, drawableWidth, drawableHeight);
  // Must come before the whole factors, which are never below 1 and so cannot reduce a picture.
  if (area.width < sourceWidth || area.height < sourceHeight) return area;
  const EnlargedPlace place =
      placeWithWholeFactors(sourceWidth, sourceHeight, drawableWidth, drawableHeight);
  return {place.left, place.top, sourceWidth * place.scaleX, sourceHeight * place.scaleY};
}

PicturePlace placedBand(PictureSize picture, PicturePlace place, PictureBand band) {
  const int left = placedEdge(band.firstColumn, picture.width, place.width);
  const int top = placedEdge(band.firstRow, picture.height, place.height);
  return {place.left + left, place.top + top,
          std::max(placedEdge(band.endColumn, picture.width, place.width) - left, 0),
          std::max(placedEdge(band.endRow, picture.height, place.height) - top, 0)};
}

PictureSize fourByThreeHolding(PictureSize size) {
  // The width that holds the picture's width and, at 4:3, its height (4/3 of it rounded up).
  const int width = std::max({size.width, (size.height * 4 + 2) / 3, 1});
  // Rounding down here cannot cut the picture's height, because the width was rounded up from it.
  return {width, std::max(width * 3 / 4, 1)};
}

PixelAspect fourByThreePixelAspect(PictureSize size) {
  // A pixel is (4 / width) : (3 / height) of the screen, that is 4 * height : 3 * width.
  const int width = 4 * size.height, height = 3 * size.width;
  const int common = std::gcd(width, height);
  // Both products are zero only for an empty size, which gets the default 1:1.
  if (common == 0) return {};
  return {width / common, height / common};
}

}  // namespace pluvaro
