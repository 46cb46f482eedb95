#pragma once
// A window made by the test on a virtual X display, as a screen-saver system makes one for its
// saver: black, mapped, at a place and size the test chooses. Xlib's header stays in the .cpp,
// its macros clash with GoogleTest's.
#include <memory>
#include <string>

struct _XDisplay;

namespace pluvaro::testing {

class HostWindow {
 public:
  HostWindow(const std::string& display, int left, int top, int width, int height);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  unsigned long id() const { return window_; }
  void resize(int width, int height);
  void destroy();
  // The events that any client has selected on the window (XGetWindowAttributes).
  long allEventMasks();
  // The masks of keyboard and pointer input, none of which a saver may select.
  static long inputMasks();

 private:
  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
};

}  // namespace pluvaro::testing
