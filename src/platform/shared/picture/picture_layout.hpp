#pragma once
// Where the screen's picture lands in a window or a page's canvas: at the 4:3 aspect of a PC
// monitor whatever the mode's pixel count (the pixels of 320 x 200, 640 x 200 and 640 x 350 are
// not square), as large as the drawable area allows, centred between black bars. The picture is
// first enlarged by whole factors with nearest-neighbour sampling, so that only the last, smaller
// step to the final size is filtered: pixels stay crisp and evenly sized.
#include "platform/shared/picture/screen_raster.hpp"

namespace pluvaro {

struct PictureLayout {
  int prescaleX = 1, prescaleY = 1;         // whole factors of the nearest-neighbour enlargement
  int x = 0, y = 0, width = 0, height = 0;  // the 4:3 picture in the drawable area
};

PictureLayout layoutPicture(int sourceWidth, int sourceHeight, int drawableWidth,
                            int drawableHeight);

// Where and how large a picture enlarged by whole factors only is painted: its top left corner
// and the factors by which each of its pixels is enlarged.
struct EnlargedPlace {
  int left = 0, top = 0, scaleX = 1, scaleY = 1;
  friend constexpr bool operator==(const EnlargedPlace&, const EnlargedPlace&) = default;
};

// The picture enlarged by whole factors only, with no filtered last step: the largest height
// that fits the 4:3 area of layoutPicture, the width that comes nearest to 4:3 with it, centred
// in that area.
EnlargedPlace placeWithWholeFactors(int sourceWidth, int sourceHeight, int drawableWidth,
                                    int drawableHeight);

// A picture laid onto device pixels: the rectangle it fills, each picture pixel nearest-neighbour
// sampled onto the device pixels from its own first (placedEdge) to the next one's.
struct PicturePlace {
  int left = 0, top = 0, width = 0, height = 0;
  friend constexpr bool operator==(const PicturePlace&, const PicturePlace&) = default;
};

// The first of `placed` device pixels that picture pixel `index` of `count` covers, counted from
// the place's edge (`placed` for index == count): ceil(index * placed / count). Every device
// pixel shows the picture pixel nearest it; in a picture enlarged by a whole factor k each pixel
// covers k, in one reduced some pixels cover none and are left out. This is the one mapping from
// picture pixels to device pixels for every display that samples the picture itself.
int placedEdge(int index, int count, int placed);

// The picture sampled onto the whole 4:3 area of layoutPicture, nothing filtered: each picture
// pixel on the device pixels placedEdge gives it, so that the last step to a size that is not a
// whole multiple repeats some rows and columns once more than the others.
PicturePlace placeFilling(int sourceWidth, int sourceHeight, int drawableWidth, int drawableHeight);

// Rows [firstRow, endRow) and columns [firstColumn, endColumn) of a picture.
struct PictureBand {
  int firstRow = 0, endRow = 0, firstColumn = 0, endColumn = 0;
  friend constexpr bool operator==(const PictureBand&, const PictureBand&) = default;
};

// The device pixels that a band of a `picture` laid at `place` covers, from placedEdge of its
// first row and column to placedEdge of its ends: what a display repaints for the band is
// exactly what painting it at that place writes. Empty (width or height 0) where the band's
// rows or columns are all left out of a reduced picture.
PicturePlace placedBand(PictureSize picture, PicturePlace place, PictureBand band);

// The picture sampled alone, nothing filtered: enlarged by whole factors (placeWithWholeFactors)
// where the 4:3 area of layoutPicture holds it at its own size, else reduced to that area, so
// that it never reaches past the drawable area however small that is.
PicturePlace placeSampled(int sourceWidth, int sourceHeight, int drawableWidth, int drawableHeight);

// The smallest 4:3 size that holds the picture at its own size: 640 x 480 for 640 x 350, 320 x
// 240 for 320 x 200.
PictureSize fourByThreeHolding(PictureSize size);

// The width and height of one pixel, in lowest terms, when a picture of `size` fills a 4:3
// screen: 1:1 for 640 x 480, 5:6 for 320 x 200.
struct PixelAspect {
  int width = 1, height = 1;
  friend constexpr bool operator==(const PixelAspect&, const PixelAspect&) = default;
};
PixelAspect fourByThreePixelAspect(PictureSize size);

}  // namespace pluvaro
