// The services' headers come before Xlib's, whose macros clash with their names.
#include "platform/shared/picture/shown_picture.hpp"
#include "services/screen.hpp"

#include "platform/devices/saver/saver_picture.hpp"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/devices/saver/x_errors.hpp"

namespace pluvaro {
namespace {

// Compared with XImage::byte_order in convertRow: pixels may be stored as whole integers only when
// the image has this machine's byte order.
constexpr int nativeByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

// The image's bound: mode 12's picture at four times its size, in 32-bit pixels.
constexpr std::size_t largestImageBytes = std::size_t{2560} * 1920 * 4;

// The rows of a `width` pixels wide image of a picture `height` rows high: all of them within
// the bound, else as many as it holds (at least one).
int imageRowsFor(int width, int height) {
  // At 3840 pixels a row takes 15360 bytes and the bound holds 1280 rows, so a picture 2160 rows
  // high gets an image of 1280 rows and sendBand sends it in tiles. At 2560 pixels 1920 rows fit.
  const std::size_t rowBytes = std::size_t{4} * static_cast<std::size_t>(std::max(width, 1));
  const std::size_t rows = std::max<std::size_t>(1, largestImageBytes / rowBytes);
  return static_cast<int>(std::min(rows, static_cast<std::size_t>(height)));
}

}  // namespace

// In a window of depth 32 the bits outside the three colour masks are the alpha channel. They are
// kept set in opaque_, since a compositor would otherwise show the picture as transparent.
XPixelValues::XPixelValues(Display* display, const XWindowAttributes& window)
    : display_(display),
      colourMap_(window.colormap),
      trueColour_(window.visual->c_class == TrueColor),
      red_(channelOf(window.visual->red_mask)),
      green_(channelOf(window.visual->green_mask)),
      blue_(channelOf(window.visual->blue_mask)),
      opaque_(window.depth == 32
                  ? 0xFFFF'FFFFul & ~(window.visual->red_mask | window.visual->green_mask |
                                      window.visual->blue_mask)
                  : 0) {}

// The mask 0x07E0 gives shift 5 and 6 bits. An empty mask returns early, because its count of
// trailing zeros would be the full width of the type, which is no valid shift.
XPixelValues::Channel XPixelValues::channelOf(unsigned long mask) {
  Channel channel;
  if (mask == 0) return channel;
  channel.shift = std::countr_zero(mask);
  channel.bits = std::popcount(mask);
  return channel;
}

// Fits an 8-bit level to the channel's width: with 5 bits at shift 11, 255 becomes 31 and then
// 0xF800; with 10 bits, 255 becomes 1020 before the shift.
unsigned long XPixelValues::place(std::uint32_t level, Channel channel) {
  const unsigned long scaled =
      channel.bits >= 8 ? level << (channel.bits - 8) : level >> (8 - channel.bits);
  return scaled << channel.shift;
}

// A TrueColor value is worked out from the masks alone. Other visuals need a round trip to the
// server for each new colour, so the answer is kept under the packed RGB key, including the 0 of a
// failed allocation, which is not tried again.
unsigned long XPixelValues::valueOf(const Rgb& colour) {
  if (trueColour_) {
    return place(colour.red, red_) | place(colour.green, green_) | place(colour.blue, blue_) |
           opaque_;
  }
  const std::uint32_t key =
      (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) | colour.blue;
  if (const auto known = allocated_.find(key); known != allocated_.end()) return known->second;
  XColor wanted{};
  // X levels have 16 bits: times 257 repeats the byte, so 255 becomes 65535 and 0 stays 0.
  wanted.red = static_cast<unsigned short>(colour.red * 257);
  wanted.green = static_cast<unsigned short>(colour.green * 257);
  wanted.blue = static_cast<unsigned short>(colour.blue * 257);
  // A full colour map gives the nearest it has: black stands in for what cannot be had.
  const unsigned long value = XAllocColor(display_, colourMap_, &wanted) != 0 ? wanted.pixel : 0;
  allocated_.emplace(key, value);
  return value;
}

// The display is borrowed and must still be open when the picture is destroyed, as freeImage may
// have to detach the shared segment through it.
SaverPicture::SaverPicture(Display* display, const XWindowAttributes& window)
    : display_(display),
      visual_(window.visual),
      depth_(window.depth),
      sharedMemoryOffered_(XShmQueryExtension(display) == True),
      values_(display, window) {}

SaverPicture::~SaverPicture() {
  freeImage();
}

// Does nothing without an image, so makeImage and the destructor can both call it at any time.
// Detaching needs segment_ intact, so it comes before the memory is let go.
void SaverPicture::freeImage() {
  if (image_ == nullptr) return;
  if (shared_) {
    XShmDetach(display_, &segment_);
    XSync(display_, False);
    shmdt(segment_.shmaddr);
  }
  image_->data = nullptr;  // the pixels are the segment's or plainData_'s, not Xlib's
  XDestroyImage(image_);
  image_ = nullptr;
  shared_ = false;
  plainData_.clear();
}

// Sets image_ only when each step has succeeded. After a failure it stays null and makeImage falls
// back to a plain image. The XImage keeps a pointer to segment_, which must therefore stay in
// place as long as the image lives.
void SaverPicture::makeSharedImage(int width, int height) {
  XImage* image =
      XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &segment_,
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image == nullptr) return;
  // The server's row length may include padding, so the size comes from bytes_per_line, not from
  // the width.
  const auto bytes =
      static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
  segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment_.shmid < 0) {
    XDestroyImage(image);
    return;
  }
  void* address = shmat(segment_.shmid, nullptr, 0);
  if (reinterpret_cast<std::intptr_t>(address) == -1) {
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    return;
  }
  segment_.shmaddr = image->data = static_cast<char*>(address);
  segment_.readOnly = False;
  // Takes off any error noted earlier, so that the check after the attach does not blame
  // XShmAttach for it.
  takeXError();
  const bool attached = XShmAttach(display_, &segment_) != 0;
  // XShmAttach only queues a request, and a refusal arrives later as an X error. The sync brings
  // it in before the check, and lets the server attach by id before the segment is marked for
  // removal.
  XSync(display_, False);
  // Marked for removal at once: the segment goes when both sides have let go of it, even if
  // this process is killed.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (!attached || takeXError() != Success) {
    // A server on another machine cannot reach this one's memory: plain images then.
    shmdt(address);
    // The memory has just been unmapped, so XDestroyImage must not find a pointer to it.
    image->data = nullptr;
    XDestroyImage(image);
    sharedMemoryOffered_ = false;
    return;
  }
  image_ = image;
  shared_ = true;
}

// The old image goes first, with its pixels, so the caller must draw everything again. False means
// that neither kind of image could be made.
bool SaverPicture::makeImage(int width, int height) {
  freeImage();
  if (sharedMemoryOffered_) makeSharedImage(width, height);
  if (image_ != nullptr) return true;
  // Created without pixels, because the buffer's size depends on the bytes_per_line that Xlib
  // works out here.
  image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                        static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (image_ == nullptr) return false;
  plainData_.assign(
      static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height), 0);
  image_->data = plainData_.data();
  return true;
}

// Blackens what the picture does not cover, without overlap: bars above and below take the full
// width, those at the sides only the picture's height. For a place of 800 x 600 at left 100, top 0
// in a 1000 x 600 window, only two bars of 100 x 600 are filled, at x 0 and 900.
void SaverPicture::drawBars(Window window, GC gc, int width, int height) {
  XSetForeground(display_, gc, values_.valueOf(Rgb{0, 0, 0}));
  const PicturePlace& p = place_;
  const auto fill = [&](int x, int y, int w, int h) {
    // A bar without extent is skipped; a negative size would turn into a huge unsigned one.
    if (w > 0 && h > 0) {
      XFillRectangle(display_, window, gc, x, y, static_cast<unsigned>(w),
                     static_cast<unsigned>(h));
    }
  };
  fill(0, 0, width, p.top);
  fill(0, p.top + p.height, width, height - p.top - p.height);
  fill(0, p.top, p.left, p.height);
  fill(p.left + p.width, p.top, width - p.left - p.width, p.height);
}

// Looks a palette index up at its first use after present has cleared valueKnown_, so indices that
// do not occur in the changed bands cost nothing.
unsigned long SaverPicture::colourValue(std::uint8_t index) {
  if (!valueKnown_[index]) {
    colourValues_[index] = values_.valueOf(shown_.palette()[index]);
    valueKnown_[index] = true;
  }
  return colourValues_[index];
}

// Fills columns firstX up to, not including, endX of one image row; the span must not be empty, as
// endX - 1 is looked up. Each source pixel gets its X value once in rowValues_ and is then spread:
// in a picture shown at twice its width, one lookup serves two columns.
void SaverPicture::convertRow(int sourceRow, int imageRow, int firstX, int endX) {
  const std::uint8_t* source = shown_.row(sourceRow);
  const int endColumn = sourceColumn_[static_cast<std::size_t>(endX - 1)] + 1;
  for (int x = sourceColumn_[static_cast<std::size_t>(firstX)]; x < endColumn; ++x) {
    rowValues_[static_cast<std::size_t>(x)] = colourValue(source[x]);
  }
  char* row = image_->data + static_cast<std::size_t>(imageRow) * image_->bytes_per_line;
  const bool native = image_->byte_order == nativeByteOrder;
  if (native && image_->bits_per_pixel == 32) {
    auto* target = reinterpret_cast<std::uint32_t*>(row);
    for (int x = firstX; x < endX; ++x) {
      target[x] = static_cast<std::uint32_t>(
          rowValues_[static_cast<std::size_t>(sourceColumn_[static_cast<std::size_t>(x)])]);
    }
  } else if (native && image_->bits_per_pixel == 16) {
    auto* target = reinterpret_cast<std::uint16_t*>(row);
    for (int x = firstX; x < endX; ++x) {
      target[x] = static_cast<std::uint16_t>(
          rowValues_[static_cast<std::size_t>(sourceColumn_[static_cast<std::size_t>(x)])]);
    }
  } else {
    // Slower, but XPutPixel copes with the remaining layouts, such as 24-bit pixels or the other
    // byte order.
    for (int x = firstX; x < endX; ++x) {
      XPutPixel(image_, x, imageRow,
                rowValues_[static_cast<std::size_t>(sourceColumn_[static_cast<std::size_t>(x)])]);
    }
  }
}

void SaverPicture::copyRow(int fromRow, int toRow, int firstX, int endX) {
  // The span is rounded outwards to whole bytes: at 4 bits a pixel, columns 3 to 6 take bytes 1 to
  // 3.
  const std::size_t spanStart = static_cast<std::size_t>(firstX * image_->bits_per_pixel / 8);
  const std::size_t spanEnd =
      std::min(static_cast<std::size_t>((endX * image_->bits_per_pixel + 7) / 8),
               static_cast<std::size_t>(image_->bytes_per_line));
  const auto rowStart = [&](int row) {
    return image_->data + static_cast<std::size_t>(row) * image_->bytes_per_line;
  };
  std::memcpy(rowStart(toRow) + spanStart, rowStart(fromRow) + spanStart, spanEnd - spanStart);
}

// `area` is in window coordinates, while the image starts at the left edge of the place, hence the
// subtraction for the column.
void SaverPicture::putRows(Window window, GC gc, int imageRow, PicturePlace area) {
  const auto width = static_cast<unsigned>(area.width);
  const auto height = static_cast<unsigned>(area.height);
  const int column = area.left - place_.left;
  // The server reads a shared segment when it gets to the request, not during the call, so rows
  // about to be reused need a wait. XPutImage hands over a copy of the pixels and needs none.
  if (shared_) {
    XShmPutImage(display_, window, gc, image_, column, imageRow, area.left, area.top, width, height,
                 False);
    // The server has read the shared rows before they are written again.
    if (imageRows_ < place_.height) XSync(display_, False);
  } else {
    XPutImage(display_, window, gc, image_, column, imageRow, area.left, area.top, width, height);
  }
}

void SaverPicture::sendBand(Window window, GC gc, PictureBand band) {
  const PicturePlace area = placedBand(shown_.size(), place_, band);
  if (area.width <= 0 || area.height <= 0) return;  // left out of a reduced picture
  const int firstX = area.left - place_.left, endX = firstX + area.width;
  const int top = area.top - place_.top, end = top + area.height;
  // A whole image keeps every row where it is shown; a smaller one holds the rows it sends next
  // from its first row, tile by tile.
  const bool banded = imageRows_ < place_.height;
  // With 1280 image rows and a place 2160 high, a full band goes out as rows 0 to 1279 and 1280 to
  // 2159; row 1280 is written to image row 0 again.
  for (int tile = top; tile < end; tile += imageRows_) {
    const int tileEnd = std::min(end, tile + imageRows_);
    const int origin = banded ? tile : 0;  // the row of the place in the image's first row
    for (int row = tile; row < tileEnd; ++row) {
      const int sourceRow = sourceRow_[static_cast<std::size_t>(row)];
      // A window larger than the picture repeats its rows: converted once, then copied.
      if (row == tile || sourceRow_[static_cast<std::size_t>(row) - 1] != sourceRow) {
        convertRow(sourceRow, row - origin, firstX, endX);
      } else {
        // The row above belongs to the same tile and was written just before. A tile's first row
        // is always converted, since the row before it may be gone from the image or not yet
        // brought up to date.
        copyRow(row - 1 - origin, row - origin, firstX, endX);
      }
    }
    putRows(window, gc, tile - origin, {area.left, place_.top + tile, area.width, tileEnd - tile});
  }
}

// Builds the tables that lead from a shown column or row back to its source. Where placedEdge puts
// source column 1 between 2 and 4, entries 2 and 3 hold 1; where both edges are equal, as can
// happen in a reduced picture, the source column gets no entry.
void SaverPicture::mapColumnsAndRows(PictureSize size) {
  sourceColumn_.resize(static_cast<std::size_t>(place_.width));
  for (int x = 0; x < size.width; ++x) {
    std::fill(sourceColumn_.begin() + placedEdge(x, size.width, place_.width),
              sourceColumn_.begin() + placedEdge(x + 1, size.width, place_.width), x);
  }
  sourceRow_.resize(static_cast<std::size_t>(place_.height));
  for (int y = 0; y < size.height; ++y) {
    std::fill(sourceRow_.begin() + placedEdge(y, size.height, place_.height),
              sourceRow_.begin() + placedEdge(y + 1, size.height, place_.height), y);
  }
  rowValues_.assign(static_cast<std::size_t>(size.width), 0);
  mapped_ = size;
}

void SaverPicture::present(Window window, GC gc, const Screen& screen, bool blinkLit, int width,
                           int height, bool whole) {
  const PictureSize size = pictureSize(screen.state());
  if (size.width <= 0 || size.height <= 0) return;
  const PicturePlace place = placeFilling(size.width, size.height, width, height);
  // Only a new size of the place needs a new image; a place that has merely moved, or a new
  // picture size, keeps the image and redraws everything. If no image can be made, image_ stays
  // null and the next call tries again.
  if (image_ == nullptr || place.width != place_.width || place.height != place_.height) {
    imageRows_ = imageRowsFor(place.width, place.height);
    if (!makeImage(place.width, imageRows_)) return;
    whole = true;
  }
  if (place != place_ || size != mapped_) whole = true;
  // The place and the tables must be set before any band is sent, as sendBand and convertRow work
  // from them.
  if (whole) {
    place_ = place;
    mapColumnsAndRows(size);
    drawBars(window, gc, width, height);
    shown_.forget();
  }
  const std::vector<PictureBand>& changed = shown_.catchUp(screen, blinkLit);
  if (changed.empty()) return;
  valueKnown_.fill(false);  // the palette may have changed
  for (const PictureBand& band : changed) sendBand(window, gc, band);
  // The server has read the shared image before it is written again.
  XSync(display_, False);
}

}  // namespace pluvaro
