// The yardstick for what a screen saver costs on this machine (bench/saver_cost): the least a
// plain Xlib saver that shows a 640 x 480 picture can do. It draws on the root window of the
// display a 640 x 480 image, rewritten and sent with XPutImage 30 times a second. Runs until it
// gets SIGINT or SIGTERM.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int width = 640, height = 480;
constexpr long framePeriodNanos = 1'000'000'000 / 30;

// A pattern that moves from frame to frame, so that every frame really is new.
void paint(std::vector<std::uint32_t>& pixels, std::uint32_t frame) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<std::size_t>(y) * width + x] =
          ((static_cast<std::uint32_t>(x) + frame) & 0xFFu) << 16 |
          ((static_cast<std::uint32_t>(y) + frame) & 0xFFu) << 8;
    }
  }
}

}  // namespace

int main() {
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  sigprocmask(SIG_BLOCK, &stop, nullptr);

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "minimal_x_saver: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  XImage* image = XCreateImage(display, DefaultVisual(display, screen),
                               static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, 0,
                               reinterpret_cast<char*>(pixels.data()), width, height, 32, 0);
  if (image == nullptr || image->bits_per_pixel != 32) {
    std::fprintf(stderr, "minimal_x_saver: the display has no 32-bit pixels\n");
    return 1;
  }
  GC gc = DefaultGC(display, screen);
  const timespec period{0, framePeriodNanos};
  for (std::uint32_t frame = 0;; ++frame) {
    paint(pixels, frame);
    XPutImage(display, root, gc, image, 0, 0, 0, 0, width, height);
    XSync(display, False);
    if (sigtimedwait(&stop, nullptr, &period) > 0) break;
  }
  image->data = nullptr;  // the vector's
  XDestroyImage(image);
  XCloseDisplay(display);
  return 0;
}
