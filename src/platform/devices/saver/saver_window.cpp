/*
 * Opens the X connection, takes or creates the window to draw in, and turns the waiting events and
 * protocol errors into a DeviceInput. open builds the object and takeWindow fills it in; pump then
 * keeps the size and mapping current, which present uses when it hands the frame to the picture. A
 * drawing error has no event of its own, so present stores it in errorSeen_ and the next pump
 * reports the window as gone.
 */
#include "platform/devices/saver/saver_window.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/devices/saver/saver_picture.hpp"
#include "platform/devices/saver/x_errors.hpp"
#include "services/message_text.hpp"

namespace pluvaro {
namespace {

// StructureNotifyMask brings the configure, map, unmap and destroy events pump handles,
// ExposureMask the Expose ones. ClientMessage needs no mask.
constexpr long selectedEvents = StructureNotifyMask | ExposureMask;
constexpr int ownWidth = 640, ownHeight = 480;

std::string hexId(unsigned long id) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

}  // namespace

Result<std::unique_ptr<SaverWindow>> SaverWindow::open(const SaverOptions& options) {
  // Installed before connecting, so that no request meets Xlib's default handler, which ends the
  // process.
  recordXErrors();
  std::unique_ptr<SaverWindow> window(new SaverWindow);
  window->display_ = XOpenDisplay(nullptr);
  if (window->display_ == nullptr) {
    const char* named = std::getenv("DISPLAY");
    const std::string which = named == nullptr || *named == '\0'
                                  ? std::string("an X display: DISPLAY is not set")
                                  : "the X display DISPLAY=" + escapedForMessage(named) + ": " +
                                        std::string(displayNotAnswering);
    return Failure{"cannot open " + which +
                   " (start it on the desktop, or set DISPLAY to the desktop's display, such as "
                   "DISPLAY=:0)"};
  }
  // On failure the half-filled window is destroyed on return, and its destructor closes the
  // display.
  if (Result<void> taken = window->takeWindow(options); !taken) return Failure{taken.error()};
  return window;
}

Result<void> SaverWindow::takeWindow(const SaverOptions& options) {
  const int screen = DefaultScreen(display_);
  switch (options.target) {
    case SaverOptions::Target::GivenWindow:
      window_ = options.windowId;
      break;
    case SaverOptions::Target::Root:
      window_ = RootWindow(display_, screen);
      rootWindow_ = true;
      break;
    case SaverOptions::Target::OwnWindow: {
      window_ =
          XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, ownWidth, ownHeight, 0,
                              BlackPixel(display_, screen), BlackPixel(display_, screen));
      ownWindow_ = true;
      XStoreName(display_, window_, "Pluvaro");
      XClassHint hint{const_cast<char*>("pluvaro-saver"), const_cast<char*>("Pluvaro")};
      XSetClassHint(display_, window_, &hint);
      deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
      XSetWMProtocols(display_, window_, &deleteWindow_, 1);
      XMapWindow(display_, window_);
      break;
    }
  }
  // Clears any earlier code, so that the check after XSync sees only errors arriving from here on.
  takeXError();
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, window_, &attributes) == 0) {
    const std::string missing = hexId(window_);
    window_ = 0;
    return Failure{"there is no window " + missing};
  }
  XSelectInput(display_, window_, selectedEvents);
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  // XSelectInput and XCreateGC get no reply, so their errors are known only once XSync has waited
  // for the server. This catches a window destroyed just after its attributes were read.
  XSync(display_, False);
  if (isGoneWindowError(takeXError())) {
    return Failure{"the window " + hexId(window_) + " went away"};
  }
  width_ = attributes.width;
  height_ = attributes.height;
  // A window manager may map the saver's own window only later, so it counts as mapped from the
  // start.
  mapped_ = attributes.map_state == IsViewable || ownWindow_;
  picture_ = std::make_unique<SaverPicture>(display_, attributes);
  return {};
}

SaverWindow::~SaverWindow() {
  if (display_ == nullptr) return;
  // The picture holds display_ and its image, so it goes before the connection is closed.
  picture_.reset();
  if (gc_ != nullptr) XFreeGC(display_, gc_);
  if (ownWindow_) XDestroyWindow(display_, window_);
  // The whole screen gets its own background back (the desktop's picture or colour) instead of
  // the last picture, which nobody would clear. A window handed over is its owner's to clear.
  if (rootWindow_) XClearWindow(display_, window_);
  XCloseDisplay(display_);
}

DeviceInput SaverWindow::pump() {
  DeviceInput input;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    switch (event.type) {
      case ConfigureNotify:
        if (event.xconfigure.window != window_) break;
        // ConfigureNotify also comes for a mere move, which needs no redraw.
        if (event.xconfigure.width != width_ || event.xconfigure.height != height_) {
          width_ = event.xconfigure.width;
          height_ = event.xconfigure.height;
          input.redraw = true;
        }
        break;
      case Expose:
        // count is the number of Expose events still to follow, so a run of them asks for one
        // redraw.
        if (event.xexpose.count == 0) input.redraw = true;
        break;
      case MapNotify:
        mapped_ = true;
        input.redraw = true;
        break;
      case UnmapNotify:
        mapped_ = false;
        break;
      case DestroyNotify:
        if (event.xdestroywindow.window == window_) input.gone = true;
        break;
      case ClientMessage:
        if (ownWindow_ && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_) {
          input.gone = true;
        }
        break;
      default:
        break;
    }
  }
  // errorSeen_ is never reset: once the window is gone, each later pump says so again.
  if (isGoneWindowError(takeXError())) errorSeen_ = true;
  input.gone = input.gone || errorSeen_;
  return input;
}

void SaverWindow::present(const Screen& screen, bool blinkLit, bool whole) {
  picture_->present(window_, gc_, screen, blinkLit, width_, height_, whole);
  if (isGoneWindowError(takeXError())) errorSeen_ = true;
}

}  // namespace pluvaro
