#pragma once
// The monitors of the desktop as Windows lists them now, and the virtual screen they make up.
#include <vector>

#include "platform/devices/windows/saver_windows.hpp"

namespace pluvaro {

std::vector<DisplayMonitor> displayMonitors();
ScreenArea virtualScreen();

}  // namespace pluvaro
