/*
 * Creates a plain black X window over a display connection of its own, and resizes or destroys it
 * on request. Each change ends with XSync, so that the server has handled it before the test goes
 * on.
 */
#include "support/host_window.hpp"

#include <X11/Xlib.h>

#include <stdexcept>

namespace pluvaro::testing {

HostWindow::HostWindow(const std::string& display, int left, int top, int width, int height) {
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot open display " + display);
  const int screen = DefaultScreen(display_);
  window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), left, top,
                                static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                BlackPixel(display_, screen), BlackPixel(display_, screen));
  // Kept where it was put, as a screen saver's window is: no window manager moves it.
  XSetWindowAttributes attributes{};
  // Set before the window is mapped, because the flag is looked at when the map request is
  // handled.
  attributes.override_redirect = True;
  XChangeWindowAttributes(display_, window_, CWOverrideRedirect, &attributes);
  XMapWindow(display_, window_);
  XSync(display_, False);
}

HostWindow::~HostWindow() {
  destroy();
  XCloseDisplay(display_);
}

void HostWindow::resize(int width, int height) {
  XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display_, False);
}

void HostWindow::destroy() {
  // An id of 0 marks a window already destroyed, so a test may destroy it early and the
  // destructor's call then does nothing.
  if (window_ == 0) return;
  XDestroyWindow(display_, window_);
  XSync(display_, False);
  window_ = 0;
}

long HostWindow::allEventMasks() {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window_, &attributes);
  return attributes.all_event_masks;
}

long HostWindow::inputMasks() {
  return KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
         ButtonMotionMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask;
}

}  // namespace pluvaro::testing
