// The services' headers come before Xlib's, whose macros clash with their names.
#include "platform/shared/picture/picture_painter.hpp"
#include "services/screen.hpp"

#include "platform/devices/saver/x_picture.hpp"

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

// Compared with an image's byte_order to tell whether pixels can be stored as plain integers.
constexpr int nativeByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

// The image's bound: mode 12's picture at four times its size, in 32-bit pixels.
constexpr std::size_t largestImageBytes = std::size_t{2560} * 1920 * 4;

// The rows of a `width` pixels wide image of a picture `height` rows high: all of them within
// the bound, else as many as it holds (at least one).
int imageRowsFor(int width, int height) {
  // For example, 3840 pixels take 15360 bytes a row, so 1280 rows fit; a picture 2880 rows high
  // then goes out in three bands when drawn whole.
  const std::size_t rowBytes = std::size_t{4} * static_cast<std::size_t>(std::max(width, 1));
  const std::size_t rows = std::max<std::size_t>(1, largestImageBytes / rowBytes);
  return static_cast<int>(std::min(rows, static_cast<std::size_t>(height)));
}

}  // namespace

// With depth 32 and masks 0xFF0000, 0xFF00 and 0xFF, opaque_ becomes 0xFF000000; at other depths
// it is 0 and changes nothing when combined.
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

// Takes the mask's bits to be contiguous: 0xF800 gives shift 11 and 5 bits. An empty mask returns
// early, because countr_zero would give the full width of the type, too far for place to shift by.
XPixelValues::Channel XPixelValues::channelOf(unsigned long mask) {
  Channel channel;
  if (mask == 0) return channel;
  channel.shift = std::countr_zero(mask);
  channel.bits = std::popcount(mask);
  return channel;
}

// Fits an 8-bit level to the channel by dropping or adding low bits: 0xFF in 5 bits at shift 11 is
// 31 << 11, or 0xF800. A channel of no bits yields 0.
unsigned long XPixelValues::place(std::uint32_t level, Channel channel) {
  const unsigned long scaled =
      channel.bits >= 8 ? level << (channel.bits - 8) : level >> (8 - channel.bits);
  return scaled << channel.shift;
}

// The alpha byte of argb does not affect the pixel value, but it is part of the key in allocated_.
unsigned long XPixelValues::valueOf(std::uint32_t argb) {
  const std::uint32_t red = (argb >> 16) & 0xFFu, green = (argb >> 8) & 0xFFu, blue = argb & 0xFFu;
  if (trueColour_) {
    return place(red, red_) | place(green, green_) | place(blue, blue_) | opaque_;
  }
  if (const auto known = allocated_.find(argb); known != allocated_.end()) return known->second;
  XColor colour{};
  // X colour levels have 16 bits; 257 maps 0 to 0 and 255 to 65535 exactly.
  colour.red = static_cast<unsigned short>(red * 257);
  colour.green = static_cast<unsigned short>(green * 257);
  colour.blue = static_cast<unsigned short>(blue * 257);
  // A full colour map gives the nearest it has: black stands in for what cannot be had.
  const unsigned long value = XAllocColor(display_, colourMap_, &colour) != 0 ? colour.pixel : 0;
  // A failed allocation is kept as well, so the server is asked once per colour.
  allocated_.emplace(argb, value);
  return value;
}

// No image is made here: its size depends on the layout, which present works out.
XPicture::XPicture(Display* display, const XWindowAttributes& window)
    : display_(display),
      visual_(window.visual),
      depth_(window.depth),
      sharedMemoryOffered_(XShmQueryExtension(display) == True),
      values_(display, window) {}

XPicture::~XPicture() {
  freeImage();
}

void XPicture::freeImage() {
  if (image_ == nullptr) return;
  if (shared_) {
    // The server lets go first, and XSync waits until it has handled the detach and the puts
    // queued before it; only then is the memory unmapped here.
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

// Success shows only in image_ being set. Each failure path releases what was made so far and
// leaves image_ null, which makes makeImage fall back to a plain image.
void XPicture::makeSharedImage(int width, int height) {
  XImage* image =
      XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &segment_,
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image == nullptr) return;
  const auto bytes =
      static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
  segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment_.shmid < 0) {
    XDestroyImage(image);
    return;
  }
  void* address = shmat(segment_.shmid, nullptr, 0);
  // shmat reports failure as -1, not as null. The segment is not yet marked for removal at this
  // point, so it is removed here.
  if (reinterpret_cast<std::intptr_t>(address) == -1) {
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    return;
  }
  segment_.shmaddr = image->data = static_cast<char*>(address);
  segment_.readOnly = False;
  // XShmAttach's result does not tell whether the server could attach; a refusal arrives as an X
  // error. The old code is therefore cleared first, and XSync waits for the answer.
  takeXError();
  const bool attached = XShmAttach(display_, &segment_) != 0;
  XSync(display_, False);
  // Marked for removal at once: the segment goes when both sides have let go of it, even if
  // this process is killed.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (!attached || takeXError() != Success) {
    // A server on another machine cannot reach this one's memory: plain images then.
    shmdt(address);
    image->data = nullptr;
    XDestroyImage(image);
    // Remembered, so that later calls of makeImage go straight to a plain image.
    sharedMemoryOffered_ = false;
    return;
  }
  image_ = image;
  shared_ = true;
}

// Frees the old image first, so after a false return there is none, and the next present tries
// again.
bool XPicture::makeImage(int width, int height) {
  freeImage();
  if (sharedMemoryOffered_) makeSharedImage(width, height);
  if (image_ != nullptr) return true;
  // Made without data, since the buffer's size depends on the bytes_per_line Xlib works out (the
  // last argument, 0, asks for that).
  image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                        static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (image_ == nullptr) return false;
  plainData_.assign(
      static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height), 0);
  // The image points into plainData_, which must not be resized while the image lives.
  image_->data = plainData_.data();
  return true;
}

// Fills the bars above and below at full window width, those left and right at the picture's
// height. With a 1440 x 1080 picture at x 240 in a 1920 x 1080 window, only the two side bars of
// 240 pixels are drawn. Empty or negative sizes are skipped, as they would turn into huge unsigned
// ones.
void XPicture::drawBars(Window window, GC gc, int width, int height) {
  XSetForeground(display_, gc, values_.valueOf(0xFF000000u));
  const PictureLayout& l = layout_;
  const auto fill = [&](int x, int y, int w, int h) {
    if (w > 0 && h > 0) {
      XFillRectangle(display_, window, gc, x, y, static_cast<unsigned>(w),
                     static_cast<unsigned>(h));
    }
  };
  fill(0, 0, width, l.y);
  fill(0, l.y + l.height, width, height - l.y - l.height);
  fill(0, l.y, l.x, l.height);
  fill(l.x + l.width, l.y, width - l.x - l.width, l.height);
}

// Works in two steps: each source pixel's value is looked up once into rowValues_, then spread
// over the target columns through sourceColumn_. The colour lookups thus do not grow with the
// enlargement.
void XPicture::convertRow(int sourceRow, int imageRow, int firstColumn, int endColumn) {
  const std::uint32_t* source =
      &painted_[static_cast<std::size_t>(sourceRow) * static_cast<std::size_t>(sourceWidth_)];
  for (int x = firstColumn; x < endColumn; ++x) {
    rowValues_[static_cast<std::size_t>(x)] = values_.valueOf(source[x]);
  }
  char* row = image_->data + static_cast<std::size_t>(imageRow) * image_->bytes_per_line;
  const int firstX = firstTargetColumn_[static_cast<std::size_t>(firstColumn)];
  // endColumn may equal the source width: the table has one entry more than there are columns.
  const int endX = firstTargetColumn_[static_cast<std::size_t>(endColumn)];
  // Direct stores need this machine's byte order and 32 or 16 bits a pixel; XPutPixel handles
  // other formats, such as 24 bits, more slowly.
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
    for (int x = firstX; x < endX; ++x) {
      XPutPixel(image_, x, imageRow,
                rowValues_[static_cast<std::size_t>(sourceColumn_[static_cast<std::size_t>(x)])]);
    }
  }
}

void XPicture::copyRow(int fromRow, int toRow, int firstColumn, int endColumn) {
  // Also needed for memcpy, which must not be given overlapping ranges; with a band of one row,
  // both rows are image row 0.
  if (fromRow == toRow) return;
  const int firstX = firstTargetColumn_[static_cast<std::size_t>(firstColumn)];
  const int endX = firstTargetColumn_[static_cast<std::size_t>(endColumn)];
  // The start is rounded down and the end up to whole bytes, and the end is kept within the row.
  const std::size_t spanStart = static_cast<std::size_t>(firstX * image_->bits_per_pixel / 8);
  const std::size_t spanEnd =
      std::min(static_cast<std::size_t>((endX * image_->bits_per_pixel + 7) / 8),
               static_cast<std::size_t>(image_->bytes_per_line));
  const auto rowStart = [&](int row) {
    return image_->data + static_cast<std::size_t>(row) * image_->bytes_per_line;
  };
  std::memcpy(rowStart(toRow) + spanStart, rowStart(fromRow) + spanStart, spanEnd - spanStart);
}

// Sends the rows at the picture's full width, even if only a span was converted: an unbanded image
// still holds the other columns from earlier frames. An empty range sends nothing, which present
// relies on when no rows are waiting.
void XPicture::putRows(Window window, GC gc, int firstRow, int endRow, int firstImageRow) {
  if (endRow <= firstRow) return;
  const auto width = static_cast<unsigned>(layout_.width);
  const auto height = static_cast<unsigned>(endRow - firstRow);
  // The server reads a shared image at some time after the request, while XPutImage copies the
  // pixels into the request itself. Only the shared way has to wait before its rows are reused.
  if (shared_) {
    XShmPutImage(display_, window, gc, image_, 0, firstImageRow, layout_.x, layout_.y + firstRow,
                 width, height, False);
    // The server has read the shared rows before they are written again.
    if (imageRows_ < layout_.height) XSync(display_, False);
  } else {
    XPutImage(display_, window, gc, image_, 0, firstImageRow, layout_.x, layout_.y + firstRow,
              width, height);
  }
}

// Paints the frame into painted_, compares it row by row with shown_, and converts only what
// differs. Converted rows gather into a run of adjacent target rows, which is sent when a gap
// comes, when the image is full, or at the end.
void XPicture::present(Window window, GC gc, const Screen& screen, bool blinkLit, int width,
                       int height, bool whole) {
  const PictureSize size = pictureSize(screen.state());
  if (size.width <= 0 || size.height <= 0) return;
  const auto pixelCount =
      static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
  if (size.width != sourceWidth_ || size.height != sourceHeight_) {
    sourceWidth_ = size.width;
    sourceHeight_ = size.height;
    painted_.assign(pixelCount, 0);
    shown_.assign(pixelCount, 0);
    rowValues_.assign(static_cast<std::size_t>(size.width), 0);
    layout_ = PictureLayout{};  // the columns and rows are mapped anew
    whole = true;
  }
  const PictureLayout layout = layoutPicture(size.width, size.height, width, height);
  // Only a new size needs a new image and new maps; a layout that merely moved is redrawn whole
  // further down.
  if (image_ == nullptr || layout.width != layout_.width || layout.height != layout_.height) {
    imageRows_ = imageRowsFor(layout.width, layout.height);
    // layout_ is left as it was, but image_ is null now, so the next call comes through here again
    // and draws a whole frame.
    if (!makeImage(layout.width, imageRows_)) return;
    firstTargetColumn_.resize(static_cast<std::size_t>(size.width) + 1);
    sourceColumn_.resize(static_cast<std::size_t>(layout.width));
    // Neighbouring columns share an edge, so the target has no gaps. If column 5 has edges 10 and
    // 12, target columns 10 and 11 show it; if its edges are equal, it is left out.
    for (int x = 0; x <= size.width; ++x) {
      const int first = placedEdge(x, size.width, layout.width);
      firstTargetColumn_[static_cast<std::size_t>(x)] = first;
      if (x == size.width) break;
      const int end = placedEdge(x + 1, size.width, layout.width);
      std::fill(sourceColumn_.begin() + first, sourceColumn_.begin() + end, x);
    }
    firstTargetRow_.resize(static_cast<std::size_t>(size.height) + 1);
    for (int y = 0; y <= size.height; ++y) {
      firstTargetRow_[static_cast<std::size_t>(y)] = placedEdge(y, size.height, layout.height);
    }
    // The new image holds nothing of the last frame, so a changed span alone would not fill it.
    whole = true;
  }
  if (layout.x != layout_.x || layout.y != layout_.y) whole = true;
  layout_ = layout;
  if (whole) drawBars(window, gc, width, height);

  paintPicture(screen, blinkLit, painted_, size.width);
  // A whole image keeps every row where it is shown; a band holds the rows it sends next, from
  // its first row, and its rows are converted whole since they held other rows before.
  const bool banded = imageRows_ < layout_.height;
  int bandStart = 0, bandEnd = 0;  // target rows converted and not yet sent
  const auto imageRow = [&](int row) { return banded ? row - bandStart : row; };
  for (int y = 0; y < size.height; ++y) {
    // The columns from the first to the last pixel that changed; all of them for a whole frame.
    const auto painted = painted_.begin() + static_cast<std::ptrdiff_t>(y) * size.width;
    const auto shown = shown_.begin() + static_cast<std::ptrdiff_t>(y) * size.width;
    int firstColumn = 0, endColumn = size.width;
    if (!whole) {
      // Finds the first differing pixel; an unchanged row is skipped. The search from the right
      // needs no bound, as it stops at this pixel at the latest.
      firstColumn =
          static_cast<int>(std::mismatch(painted, painted + size.width, shown).first - painted);
      if (firstColumn == size.width) continue;
      while (painted[endColumn - 1] == shown[endColumn - 1]) --endColumn;
    }
    // Done before a band widens the span: the pixels outside it are equal already.
    std::copy(painted + firstColumn, painted + endColumn, shown + firstColumn);
    if (banded) {
      firstColumn = 0;
      endColumn = size.width;
    }
    const int first = firstTargetRow_[static_cast<std::size_t>(y)];
    const int end = firstTargetRow_[static_cast<std::size_t>(y) + 1];
    // A window smaller than the picture leaves rows out; a larger one repeats them.
    for (int row = first; row < end; ++row) {
      // Sends the waiting run when rows were skipped or the band is full. With 1280 image rows, a
      // whole frame is sent on reaching target rows 1280, 2560 and so on.
      if (row != bandEnd || bandEnd - bandStart == imageRows_) {
        // imageRow counts from bandStart, so this position must be taken before bandStart moves.
        const int above = bandEnd > bandStart ? imageRow(bandEnd - 1) : 0;
        putRows(window, gc, bandStart, bandEnd, imageRow(bandStart));
        bandStart = bandEnd = row;
        // A source row's repeats can cross the end of a band. If it covers target rows 1278 to
        // 1283 and the band holds 1280, row 1280 is copied from image row 1279 to image row 0
        // instead of being converted again.
        if (row != first) copyRow(above, imageRow(row), firstColumn, endColumn);
      }
      if (row == first) {
        convertRow(y, imageRow(row), firstColumn, endColumn);
      } else if (row != bandStart) {
        // The first row of a run is left out: it was filled just above, and in a band the row
        // before it is no longer held.
        copyRow(imageRow(row - 1), imageRow(row), firstColumn, endColumn);
      }
      ++bandEnd;
    }
  }
  // Sends the last run, which no later row has pushed out; if nothing changed, it is empty.
  putRows(window, gc, bandStart, bandEnd, imageRow(bandStart));
  // The server has read the shared image before it is written again.
  XSync(display_, False);
}

}  // namespace pluvaro
