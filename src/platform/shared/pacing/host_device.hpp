#pragma once
// The seam between the paced host and a device: the one thing to write for a new host. A device
// does only what its platform must: it pumps its input and reports it as one value, presents the
// screen's picture (painted with picture_painter.hpp), shows a status text, and says what it is.
// Everything else happens once, in PacedHost: the speed and its keys, keeping pictures and
// recipes, the status messages and their expiry, when to present, the clock. A device never
// sees the program.
//
// The calls come on the program's thread, at the emulated PC's frame boundaries: pump(), then
// showStatus() when the status changed, then present() when a frame is due. Between them the
// host sleeps on its WallClock until the next boundary (the POSIX clock wakes early for a stop
// signal). An executable composes the three, as apps/pluvaro_main.cpp does:
//
//   SystemWallClock clock;                 // first: it blocks the stop signals for every thread
//   Result<std::unique_ptr<SdlDevice>> window = SdlDevice::open();
//   FolderPictureKeeper keeper;            // where Ctrl+F5 and Ctrl+F6 keep their pictures
//   PacedHost host(**window, clock, &keeper);
//   runFreshProgram(host, "pluvaro");
#include <cstdint>
#include <string>
#include <vector>

#include "platform/shared/pacing/host_command.hpp"
#include "platform/shared/pacing/session_record.hpp"
#include "services/keys.hpp"
#include "services/screen.hpp"

namespace pluvaro {

// The displayed frame period of 60 Hz, the devices' default.
inline constexpr std::uint64_t sixtyHertzNanos = 16'666'667;

// What a device is, asked once when the paced host is made.
struct DeviceFacts {
  // Frames are presented at most this far apart (the display's refresh period).
  std::uint64_t framePeriodNanos = sixtyHertzNanos;
  // Whether it shows the graphics modes 7 to 13 (all of them or none); text mode always.
  bool graphics = true;
  // Whether anyone types on it. Where nobody does (a screen saver) the host types the one key
  // that leaves the title screen (StillScreenKey).
  bool keyboard = true;
};

// What came from the device since the last pump.
struct DeviceInput {
  std::vector<KeyText> keys;          // for the program, in the order typed
  std::vector<HostCommand> commands;  // the host's own keys, in the order pressed
  bool redraw = false;   // the display lost its picture (exposed, mapped, a device reset)
  bool resized = false;  // the display area changed its size
  bool gone = false;     // the window was closed or destroyed: the program ends

  // Adds what `later` brought after this: its keys and commands after these, any flag raised.
  void add(const DeviceInput& later) {
    keys.insert(keys.end(), later.keys.begin(), later.keys.end());
    commands.insert(commands.end(), later.commands.begin(), later.commands.end());
    redraw = redraw || later.redraw;
    resized = resized || later.resized;
    gone = gone || later.gone;
  }
};

// A frame to present.
struct Frame {
  bool blinkLit = true;  // mode 10's blinking colour lit (or dark) in this frame
  // The device reported a redraw or a resize since the last frame: its whole display is drawn
  // anew, not only what changed.
  bool whole = false;
  std::uint64_t emulatedNanos = 0;  // the emulated PC's moment of the frame
};

// The status the device shows (a window's title, a terminal's status line, a page's title).
struct HostStatus {
  std::string line;     // "Pluvaro — 1 pass/ms", or "Pluvaro — saved ..." while a message shows
  std::string message;  // the message alone while one shows (a note over a full-screen picture)
};

class HostDevice {
 public:
  virtual ~HostDevice() = default;

  virtual DeviceFacts facts() const = 0;
  // Reads what is waiting, without waiting. A device that must act on a host key while the
  // user's event is being handled (the browser's full screen) does so itself and does not
  // report it.
  virtual DeviceInput pump() = 0;
  // Whether a frame presented now could be seen (not hidden, not minimised, mapped).
  virtual bool visible() const { return true; }
  // Draws the screen. Returns true when the next frame boundary must draw it again even if it
  // does not change (a window whose drawable size was not yet the one drawn for).
  virtual bool present(const Screen& screen, const Frame& frame) = 0;
  // Shows the status. Returns true when the picture must be presented again to show it.
  virtual bool showStatus(const HostStatus& status) = 0;
  // At least this long between a frame and the next for `screen` (a slow link's pictures); 0
  // leaves it to the frame period.
  virtual std::uint64_t minimumIntervalNanos(const Screen& screen) const {
    (void)screen;
    return 0;
  }
  // HostCommand::ToggleFullScreen, on devices that report it.
  virtual void toggleFullScreen() {}
  // The program has gone: the device lets go of its display, after drawing `last` where it
  // stays in sight (the page, the terminal's standard output).
  virtual void finish(const Screen& last, const Frame& frame) {
    (void)last;
    (void)frame;
  }
};

// Where the pictures the user keeps go (HostCommand::KeepPicture and KeepRecipe); each call
// returns the message that tells the user what became of it.
class PictureKeeper {
 public:
  virtual ~PictureKeeper() = default;
  virtual std::string keepPicture(const Screen& screen) = 0;
  virtual std::string keepRecipe(const Screen& screen, const SessionRecipe& recipe) = 0;
};

}  // namespace pluvaro
