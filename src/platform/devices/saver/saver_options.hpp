#pragma once
// The screen-saver host's command line: which window to draw into and at what speed. The screen
// savers of the X desktop hand over their window as an option (`--window-id`, `-window-id`), in
// the environment variable XSCREENSAVER_WINDOW, or ask for the whole screen (`--root`, `-root`).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared/pacing/pc_speed.hpp"
#include "services/result.hpp"

namespace pluvaro {

// An X window id as the screen savers write it: hexadecimal with 0x (0x60000C) or decimal.
// Nothing for anything else, for 0 and for numbers beyond the 29 bits of an X id.
std::optional<std::uint32_t> parseWindowId(std::string_view text);

struct SaverOptions {
  enum class Target { OwnWindow, Root, GivenWindow };
  Target target = Target::OwnWindow;
  std::uint32_t windowId = 0;  // for GivenWindow
  PcSpeed speed;               // as --speed names it (PcSpeed::parse)
  bool help = false;
};

// Reads the options; `environmentWindow` is XSCREENSAVER_WINDOW's value (nullptr when unset). A
// window id given as an option comes first, then the variable's, then --root. Fails for an
// unknown option, a missing value or a window id that is not one.
Result<SaverOptions> parseSaverOptions(const std::vector<std::string_view>& arguments,
                                       const char* environmentWindow);

// The usage text of --help.
std::string_view saverUsage();

}  // namespace pluvaro
