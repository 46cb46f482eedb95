/*
 * Checks and reads back a scaled picture in a screenshot. Both directions rest on placedEdge,
 * counted from the layout's edge, to which the area's and the place's offsets are added to reach
 * screen pixels. The check compares each screen pixel with the first one of its picture pixel,
 * while the reading takes just those first ones.
 */
#include "laid_out_screen.hpp"

#include <algorithm>
#include <vector>

namespace pluvaro::testing {
namespace {

constexpr int pictureWidth = 640, pictureHeight = 480;

// The first screen pixel, counted from the layout's edge, of each of the picture's `count`
// columns or rows; the layout's size at the end.
std::vector<int> placedEdges(int count, int placed) {
  // This holds count + 1 edges, so the last picture pixel has an end too.
  std::vector<int> edges;
  for (int i = 0; i <= count; ++i) edges.push_back(placedEdge(i, count, placed));
  return edges;
}

// The first screen pixel of the picture pixel that covers screen pixel `at` of the layout.
int firstOf(const std::vector<int>& edges, int at) {
  // The last edge not beyond `at`: with edges 0, 2, 5, pixel 3 gives 2. `at` must not lie before
  // the first edge.
  return *(std::upper_bound(edges.begin(), edges.end(), at) - 1);
}

}  // namespace

std::optional<std::string> notLaidOut(const Screenshot& shot, const Rectangle& area,
                                      PicturePlace place) {
  const std::vector<int> columns = placedEdges(pictureWidth, place.width);
  const std::vector<int> rows = placedEdges(pictureHeight, place.height);
  const int left = area.left + place.left, top = area.top + place.top;
  for (int y = area.top; y < area.top + area.height; ++y) {
    for (int x = area.left; x < area.left + area.width; ++x) {
      const int column = x - left, row = y - top;
      // Outside the layout the default colour stays expected, which makes the bars black.
      Colour expected{};
      if (column >= 0 && column < place.width && row >= 0 && row < place.height) {
        expected = shot.at(left + firstOf(columns, column), top + firstOf(rows, row));
      }
      if (!(shot.at(x, y) == expected)) {
        const Colour c = shot.at(x, y);
        return "screen pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
               std::to_string(c.red) + "/" + std::to_string(c.green) + "/" +
               std::to_string(c.blue) + ", not as the pixel of the picture it shows";
      }
    }
  }
  return std::nullopt;
}

std::vector<Colour> laidOutPicture(const Screenshot& shot, const Rectangle& area,
                                   PicturePlace place) {
  std::vector<Colour> picture;
  for (int y = 0; y < pictureHeight; ++y) {
    for (int x = 0; x < pictureWidth; ++x) {
      picture.push_back(shot.at(area.left + place.left + placedEdge(x, pictureWidth, place.width),
                                area.top + place.top + placedEdge(y, pictureHeight, place.height)));
    }
  }
  return picture;
}

double litShare(const std::vector<Colour>& picture) {
  const auto lit = std::ranges::count_if(picture, [](const Colour& c) { return !(c == Colour{}); });
  // An empty picture gives 0 instead of dividing by zero.
  return picture.empty() ? 0.0 : static_cast<double>(lit) / static_cast<double>(picture.size());
}

}  // namespace pluvaro::testing
