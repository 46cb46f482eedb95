/*
 * Asks Windows afresh on each call and returns the areas in the form that saverWindowAreas takes.
 */
#include "platform/devices/windows/display_monitors.hpp"

#include <windows.h>

namespace pluvaro {

std::vector<DisplayMonitor> displayMonitors() {
  std::vector<DisplayMonitor> monitors;
  // The callback captures nothing, as a C function pointer demands, so the vector reaches it
  // through the LPARAM.
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info) != 0) {
          const RECT& r = info.rcMonitor;
          reinterpret_cast<std::vector<DisplayMonitor>*>(data)->push_back(
              {{r.left, r.top, r.right - r.left, r.bottom - r.top},
               (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
        }
        // TRUE continues the enumeration, so a monitor that gives no information is skipped
        // without losing the rest.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

ScreenArea virtualScreen() {
  return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
          GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

}  // namespace pluvaro
