#pragma once
// The screen's picture in an X window through plain Xlib: the colour numbers of the shown
// picture turned into pixel values of the window's own visual and depth, sampled with nearest
// neighbour onto the window's 4:3 layout (placeFilling) and sent as images, through shared memory
// (MIT-SHM) where the server offers it. Only the bands that changed since the last frame
// (ShownPicture) are converted and sent, each as the rectangle placedBand gives it: a running
// picture changes a few pixels per frame.
//
// The image is bounded, whatever the window's size: it holds the whole picture up to four times
// mode 12's 640 x 480 (20 MB), and beyond that a band of whole rows at a time, through which the
// changed rows are sent in tiles.
//
// Xlib's macros (None, Bool, Status) clash with names of the services: the services' headers
// come before Xlib's, here and in the files that include this header.
#include "platform/shared/picture/shown_picture.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pluvaro {

// Pixel values of a visual for colours: by the colour masks of a TrueColor visual,
// else by colours allocated in the window's colour map (kept once allocated).
class XPixelValues {
 public:
  XPixelValues(Display* display, const XWindowAttributes& window);
  unsigned long valueOf(const Rgb& colour);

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

class SaverPicture {
 public:
  SaverPicture(Display* display, const XWindowAttributes& window);
  ~SaverPicture();
  SaverPicture(const SaverPicture&) = delete;
  SaverPicture& operator=(const SaverPicture&) = delete;

  // Draws the picture into `window` of `width` x `height` pixels: the whole window with its
  // black bars when `whole`, else the rows that changed since the last call.
  void present(Window window, GC gc, const Screen& screen, bool blinkLit, int width, int height,
               bool whole);

 private:
  bool makeImage(int width, int height);
  void makeSharedImage(int width, int height);
  void freeImage();
  void drawBars(Window window, GC gc, int width, int height);
  // The pixel value of colour number `index` in the shown picture's palette.
  unsigned long colourValue(std::uint8_t index);
  // Maps each column and row of the place to the picture's column and row it shows.
  void mapColumnsAndRows(PictureSize size);
  // Converts the place's columns [firstX, endX) of a picture row into the image's row
  // `imageRow`.
  void convertRow(int sourceRow, int imageRow, int firstX, int endX);
  // Copies the place's columns [firstX, endX) from one image row to another.
  void copyRow(int fromRow, int toRow, int firstX, int endX);
  // Converts and sends the device pixels of a changed band.
  void sendBand(Window window, GC gc, PictureBand band);
  // Sends the window's rectangle `area`, held in the image from its row `imageRow`.
  void putRows(Window window, GC gc, int imageRow, PicturePlace area);

  Display* display_;
  Visual* visual_;
  int depth_;
  bool sharedMemoryOffered_;
  XPixelValues values_;

  ShownPicture shown_;
  PicturePlace place_;
  PictureSize mapped_;  // the picture's size that the columns and rows are mapped for
  XImage* image_ = nullptr;
  int imageRows_ = 0;  // the place's height, or fewer: a band of rows at a time
  XShmSegmentInfo segment_{};
  bool shared_ = false;
  std::vector<char> plainData_;  // the image's pixels when they are not in shared memory

  std::array<unsigned long, 256> colourValues_{};  // of the colour numbers, once known
  std::array<bool, 256> valueKnown_{};
  std::vector<unsigned long> rowValues_;  // one picture row's pixel values
  std::vector<int> sourceColumn_;         // of each column of the place
  std::vector<int> sourceRow_;            // of each row of the place
};

}  // namespace pluvaro
