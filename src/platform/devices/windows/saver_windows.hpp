#pragma once
// Where the screen saver's windows go: one over each monitor, so that each monitor shows the
// picture in its own 4:3 layout between its own bars, where one window over the whole virtual
// screen would centre one picture across the gaps between the monitors. With per-monitor DPI
// awareness Windows gives every monitor in its own physical pixels, so a monitor's DPI does not
// change its window (a 4K monitor at 200 % gets a 3840 x 2160 window all the same). A plain
// function, so that the layouts are tested on any system.
#include <span>
#include <vector>

namespace pluvaro {

// An area of the virtual screen, whose origin is the main monitor's top left corner: a monitor
// left of or above the main one lies at negative coordinates.
struct ScreenArea {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// A monitor as EnumDisplayMonitors and GetMonitorInfo give it.
struct DisplayMonitor {
  ScreenArea area;
  bool main = false;  // MONITORINFOF_PRIMARY
};

// The saver's windows, the main monitor's first (it takes the foreground), then the others in
// the order listed: one for each monitor, none for a monitor with no area, one for monitors that
// mirror each other (the same area). The whole `virtualScreen` when that leaves none.
std::vector<ScreenArea> saverWindowAreas(std::span<const DisplayMonitor> monitors,
                                         ScreenArea virtualScreen);

}  // namespace pluvaro
