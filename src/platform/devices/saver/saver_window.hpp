#pragma once
// The X window the screen saver draws into: one handed over by the screen-saver system, the
// screen's root window, or a window of its own to try the saver by hand. Only the window's
// structure (size, mapping, destruction) and exposures are selected: the keyboard and the
// pointer belong to the screen-saver system, and no input mask is ever selected or grabbed.
//
// Xlib's own header stays out of this one: its macros clash with names of the services.
#include <memory>
#include <string>

#include "platform/devices/saver/saver_options.hpp"
#include "platform/shared/pacing/host_device.hpp"
#include "services/result.hpp"
#include "services/screen.hpp"

struct _XDisplay;  // Xlib's Display
struct _XGC;       // Xlib's GC

namespace pluvaro {

class SaverPicture;

class SaverWindow {
 public:
  // Connects to the display of DISPLAY and takes the window; fails when there is no display or
  // no such window.
  static Result<std::unique_ptr<SaverWindow>> open(const SaverOptions& options);
  ~SaverWindow();
  SaverWindow(const SaverWindow&) = delete;
  SaverWindow& operator=(const SaverWindow&) = delete;

  // Reads the events that are waiting and the errors they brought: the window gone (destroyed,
  // or closed when it is the saver's own) or to be drawn anew (exposed, resized or mapped).
  DeviceInput pump();
  // Whether the window is mapped: an unmapped one is not drawn into.
  bool visible() const { return mapped_; }
  // Draws the picture (see SaverPicture::present); afterwards pump tells if the window went.
  void present(const Screen& screen, bool blinkLit, bool whole);

 private:
  SaverWindow() = default;
  Result<void> takeWindow(const SaverOptions& options);

  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;  // Xlib's Window
  bool ownWindow_ = false;
  bool rootWindow_ = false;  // drawing on the whole screen (--root without a window handed over)
  unsigned long deleteWindow_ = 0;  // the Atom of WM_DELETE_WINDOW
  _XGC* gc_ = nullptr;
  std::unique_ptr<SaverPicture> picture_;
  int width_ = 0, height_ = 0;
  bool mapped_ = false;
  bool errorSeen_ = false;  // a gone-window error came while drawing
};

}  // namespace pluvaro
