#pragma once
// The screen-saver host's command line: which window to draw into, at what speed, and with which
// settings instead of the user's. The screen savers of the X desktop hand over their window as an
// option (`--window-id`, `-window-id`), in the environment variable XSCREENSAVER_WINDOW, or ask
// for the whole screen (`--root`, `-root`) or a window of the saver's own (`--window`, `-window`);
// their settings dialogs pass the seven settings as options (`--mode 13`, `--border on`, ...).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared/pacing/begin_choice.hpp"
#include "platform/shared/pacing/pc_speed.hpp"
#include "services/result.hpp"

namespace pluvaro {

// An X window id as the screen savers write it: hexadecimal with 0x (0x60000C) or decimal.
// Nothing for anything else, for 0 and for numbers beyond the 29 bits of an X id.
std::optional<std::uint32_t> parseWindowId(std::string_view text);

// One setting given as an option: record 1 to 7 of the settings file, with a number within the
// settings form's range for the numeric records, or 'J' or 'N' for the two flags (5 and 7).
struct SettingOption {
  int record = 0;
  int number = 0;
  char flag = 'N';
  friend bool operator==(const SettingOption&, const SettingOption&) = default;
};

struct SaverOptions {
  enum class Target { OwnWindow, Root, GivenWindow };
  Target target = Target::OwnWindow;
  std::uint32_t windowId = 0;  // for GivenWindow
  PcSpeed speed;               // as --speed names it (PcSpeed::parse)
  // As --begin names it (parseBeginChoice): a saver begins at a picture drawn at random.
  BeginChoice begin{BeginChoice::Kind::Random, 0};
  // In the order given; a later option for the same record wins.
  std::vector<SettingOption> settings;
  bool help = false;
  bool version = false;
};

// Reads the options; `environmentWindow` is XSCREENSAVER_WINDOW's value (nullptr when unset). A
// window id given as an option comes first, then --window (a window of its own, which a user
// asks for where a saver system may have left the variable set), then the variable's, then
// --root. Fails for an unknown option, a missing value or a window id that is not one.
Result<SaverOptions> parseSaverOptions(const std::vector<std::string_view>& arguments,
                                       const char* environmentWindow);

// The usage text of --help.
std::string_view saverUsage();

}  // namespace pluvaro
