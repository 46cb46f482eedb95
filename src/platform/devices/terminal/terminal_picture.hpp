#pragma once
// The graphics modes in a sixel terminal: the screen's frame as a picture at the top left of the
// terminal, at the 4:3 shape of a PC monitor, enlarged by the largest whole factor of the mode's
// width that the terminal's cells hold. After the first picture only the part that changed is
// sent again: the bounding box of the changed pixels, widened to whole character cells, since a
// sixel picture is placed at the cursor's cell.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/shared/picture/screen_raster.hpp"
#include "services/palette.hpp"
#include "services/screen.hpp"

namespace pluvaro {

// The terminal as far as pictures go.
struct SixelTerminal {
  int columns = 80, rows = 24;
  int cellWidth = 10, cellHeight = 20;
  int maxGraphicWidth = 0, maxGraphicHeight = 0;  // 0: no limit known
  int colourRegisters = 0;                        // 0: no limit known
};

// The largest picture sent, whatever the terminal's size: six times mode 12's 640 x 480.
inline constexpr int largestSixelWidth = 3840, largestSixelHeight = 2880;

// The 4:3 picture of a `sourceWidth` x `sourceHeight` frame within an area of `areaWidth` x
// `areaHeight` pixels (at most the largest picture): `sourceWidth` times the largest whole factor
// that fits, or, when not even that width fits, the largest 4:3 picture that does. Empty when the
// area is.
PictureSize sixelPictureSize(int sourceWidth, int sourceHeight, std::int64_t areaWidth,
                             std::int64_t areaHeight);

class TerminalPicture {
 public:
  explicit TerminalPicture(const SixelTerminal& terminal);

  // The terminal has a new size (in cells); the next picture is sent whole.
  void resize(int columns, int rows);
  // The terminal was cleared; the next picture is sent whole.
  void forget() { shownMode_ = 0; }
  // Appends to `out` what brings the terminal's picture up to the graphics mode's `state` seen
  // through `palette`: nothing when nothing that shows has changed.
  void update(const ScreenState& state, const Palette& palette, std::string& out);

 private:
  // Lays the picture out anew for the mode in `state`.
  void layOut(const ScreenState& state);
  void appendPart(const ScreenState& state, const Palette& palette, int left, int top, int right,
                  int bottom, std::string& out) const;

  SixelTerminal terminal_;
  int shownMode_ = 0;  // 0: nothing shown
  std::vector<std::uint8_t> shownFrame_;
  Palette shownPalette_{};
  PictureSize picture_;
  // For each column and row of the picture, the frame's column and row it shows.
  std::vector<int> sourceColumn_, sourceRow_;
};

}  // namespace pluvaro
