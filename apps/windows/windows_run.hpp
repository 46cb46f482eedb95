#pragma once
// What the window and the screen saver share once their device is open: the program run under
// the paced host with the Windows clock and picture keeper, and its end told to the user.
#include <optional>

#include "platform/devices/windows/windows_device.hpp"
#include "platform/shared/pacing/pc_speed.hpp"

namespace pluvaro {

// Runs the program on `device` at `speed` and gives its exit status, shown from `beginAtPicture`
// when it is set (drawn unseen up to there). Its error report shows on standard error, and in a
// message box when `messageBox`; the closing notes on standard error only.
int runOnWindows(WindowsDevice& device, const char* executable, bool messageBox,
                 std::optional<int> beginAtPicture = std::nullopt, PcSpeed speed = {});

}  // namespace pluvaro
