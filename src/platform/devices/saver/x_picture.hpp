#pragma once
// The screen's picture in an X window through plain Xlib: painted as 32-bit pixels, turned into
// pixel values of the window's own visual and depth, enlarged with nearest-neighbour sampling
// to the window's 4:3 layout and sent as images, through shared memory (MIT-SHM) where the
// server offers it. Only the bands of rows whose picture changed since the last frame are
// converted, and of each only the span that changed, and sent: a running picture changes a few
// pixels per frame.
//
// The image is bounded, whatever the window's size: it holds the whole picture up to four times
// mode 12's 640 x 480 (20 MB), and beyond that a band of whole rows at a time, through which the
// changed rows are sent in tiles.
//
// Xlib's macros (None, Bool, Status) clash with names of the services: files that include this
// header include the services' headers before it.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/shared/picture/picture_layout.hpp"

namespace pluvaro {

class Screen;

// Pixel values of a visual for 0xAARRGGBB colours: by the colour masks of a TrueColor visual,
// else by colours allocated in the window's colour map (kept once allocated).
class XPixelValues {
 public:
  XPixelValues(Display* display, const XWindowAttributes& window);
  unsigned long valueOf(std::uint32_t argb);

 private:
  struct Channel {
    int shift = 0, bits = 0;
  };
  static Channel channelOf(unsigned long mask);
  static unsigned long place(std::uint32_t level, Channel channel);

  Display* display_;
  Colormap colourMap_;
  bool trueColour_;
  Channel red_, green_, blue_;
  unsigned long opaque_;  // the bits of a 32-bit visual beyond the colours: its alpha, all set
  std::unordered_map<std::uint32_t, unsigned long> allocated_;
};

class XPicture {
 public:
  XPicture(Display* display, const XWindowAttributes& window);
  ~XPicture();
  XPicture(const XPicture&) = delete;
  XPicture& operator=(const XPicture&) = delete;

  // Draws the picture into `window` of `width` x `height` pixels: the whole window with its
  // black bars when `whole`, else the rows that changed since the last call.
  void present(Window window, GC gc, const Screen& screen, bool blinkLit, int width, int height,
               bool whole);

 private:
  bool makeImage(int width, int height);
  void makeSharedImage(int width, int height);
  void freeImage();
  void drawBars(Window window, GC gc, int width, int height);
  // Converts the columns [firstColumn, endColumn) of a source row into the image's row
  // `imageRow`.
  void convertRow(int sourceRow, int imageRow, int firstColumn, int endColumn);
  // Copies the target columns of the source columns [firstColumn, endColumn) from one image row
  // to another.
  void copyRow(int fromRow, int toRow, int firstColumn, int endColumn);
  // Sends the target rows [firstRow, endRow), held in the image from its row `firstImageRow`.
  void putRows(Window window, GC gc, int firstRow, int endRow, int firstImageRow);

  Display* display_;
  Visual* visual_;
  int depth_;
  bool sharedMemoryOffered_;
  XPixelValues values_;

  PictureLayout layout_;
  XImage* image_ = nullptr;
  int imageRows_ = 0;  // the picture's height, or fewer: a band of rows at a time
  XShmSegmentInfo segment_{};
  bool shared_ = false;
  std::vector<char> plainData_;  // the image's pixels when they are not in shared memory

  int sourceWidth_ = 0, sourceHeight_ = 0;
  std::vector<std::uint32_t> painted_, shown_;  // this frame's and the last frame's picture
  std::vector<unsigned long> rowValues_;        // one source row's pixel values
  std::vector<int> sourceColumn_;               // of each target column
  std::vector<int> firstTargetColumn_;          // of each source column, and the end
  std::vector<int> firstTargetRow_;             // of each source row, and the end
};

}  // namespace pluvaro
