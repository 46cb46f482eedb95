/*
 * Builds the list of window areas in passes over the monitors, with one filter against empty and
 * repeated areas.
 */
#include "platform/devices/windows/saver_windows.hpp"

#include <algorithm>

namespace pluvaro {

std::vector<ScreenArea> saverWindowAreas(std::span<const DisplayMonitor> monitors,
                                         ScreenArea virtualScreen) {
  std::vector<ScreenArea> areas;
  const auto add = [&areas](const ScreenArea& area) {
    if (area.width > 0 && area.height > 0 && std::ranges::find(areas, area) == areas.end()) {
      areas.push_back(area);
    }
  };
  for (const DisplayMonitor& monitor : monitors) {
    if (monitor.main) add(monitor.area);
  }
  // This pass meets the main monitor again, and `add` drops it as already listed.
  for (const DisplayMonitor& monitor : monitors) add(monitor.area);
  if (areas.empty()) add(virtualScreen);
  return areas;
}

}  // namespace pluvaro
