/*
 * Turns the saver's command line into a SaverOptions, or into a Failure with a message.
 * parseSaverOptions walks the arguments once, matches them by isOption, which takes one dash or
 * two, and hands the values to parseWindowId, parseSettingOption and the parsers for speed and
 * beginning. The first refusal ends the walk. Which window to draw into is settled only after the
 * last argument, so the order of the different window options does not matter. The seven settings
 * share one table, which gives each option its record number and says whether it is a flag.
 */
#include "platform/devices/saver/saver_options.hpp"

#include <array>
#include <charconv>

#include "config/setting_ranges.hpp"
#include "platform/shared/pacing/host_options.hpp"
#include "services/message_text.hpp"

namespace pluvaro {
namespace {

constexpr std::uint32_t largestWindowId = 0x1FFF'FFFF;

// Both spellings of an option: the X programs' single dash and the GNU double dash.
bool isOption(std::string_view argument, std::string_view name) {
  // Whole names are compared, so `--border-colour` is not taken for `--border`, and `---mode`
  // leaves `-mode`, which matches no name.
  if (argument.starts_with("--")) return argument.substr(2) == name;
  return argument.starts_with("-") && argument.substr(1) == name;
}

// The options of the seven settings, by record.
struct SettingOptionName {
  std::string_view name;
  int record;
  // True for an on/off setting, whose value goes into SettingOption::flag; the others fill
  // SettingOption::number.
  bool flag;
};
constexpr std::array<SettingOptionName, 7> settingOptionNames{{
    {"mode", 1, false},
    {"fields", 2, false},
    {"grain", 3, false},
    {"delay", 4, false},
    {"border", 5, true},
    {"border-colour", 6, false},
    {"intro", 7, true},
}};

// The pointer is into the constant table, so it stays valid for the whole run; nullptr means the
// argument names no setting.
const SettingOptionName* settingOptionFor(std::string_view argument) {
  for (const SettingOptionName& option : settingOptionNames) {
    if (isOption(argument, option.name)) return &option;
  }
  return nullptr;
}

// The setting `option` set to `text`: a whole number within the record's range, or for a flag
// on/off (the program's J and N, either case, too).
Result<SettingOption> parseSettingOption(const SettingOptionName& option, std::string_view text) {
  const std::string refusal =
      "not a value of --" + std::string(option.name) + ": " + quotedForMessage(text);
  if (option.flag) {
    // Whatever the spelling, the flag is kept as 'J' or 'N', so `on` and `j` give equal
    // SettingOptions.
    if (text == "on" || text == "J" || text == "j") return SettingOption{option.record, 0, 'J'};
    if (text == "off" || text == "N" || text == "n") return SettingOption{option.record, 0, 'N'};
    return Failure{refusal + " (on or off)"};
  }
  const SettingRange range = rangeOfRecord(option.record);
  int value = 0;
  // from_chars accepts no leading space or plus sign and stops at the first character that does
  // not fit, so `12x` ends before the x and is refused. A minus sign does parse; the range check
  // then decides.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty() ||
      value < range.low || value > range.high) {
    return Failure{refusal + " (" + std::to_string(static_cast<int>(range.low)) + " to " +
                   std::to_string(static_cast<int>(range.high)) + ")"};
  }
  return SettingOption{option.record, value, 'N'};
}

}  // namespace

// `0x60000C` loses its prefix and is read in base 16 as 6291468. A bare `0x` is too short to count
// as a prefix: it is read in base 10, stops at the x and is refused.
std::optional<std::uint32_t> parseWindowId(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // Wider than the result, so a number just past 32 bits is held exactly and refused by the limit,
  // not cut down to some other id. One too large even for 64 bits comes back as an error.
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc{} || end != text.data() + text.size() || value == 0 ||
      value > largestWindowId) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

Result<SaverOptions> parseSaverOptions(const std::vector<std::string_view>& arguments,
                                       const char* environmentWindow) {
  SaverOptions options;
  std::optional<std::uint32_t> optionWindow;
  bool root = false, ownWindow = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const SettingOptionName* setting = settingOptionFor(argument);
    const bool takesValue = isOption(argument, "window-id") || isOption(argument, "speed") ||
                            isOption(argument, "begin") || setting != nullptr;
    // One check for all options with a value keeps each `arguments[++i]` below in bounds. The next
    // argument is the value whatever it looks like: `--mode --root` is refused as a mode.
    if (takesValue && i + 1 == arguments.size()) {
      return Failure{std::string(argument) + " needs a value"};
    }
    if (isOption(argument, "window-id")) {
      optionWindow = parseWindowId(arguments[++i]);
      if (!optionWindow) {
        return Failure{"not a window id: " + quotedForMessage(arguments[i])};
      }
    } else if (isOption(argument, "speed")) {
      const std::optional<PcSpeed> speed = PcSpeed::parse(arguments[++i]);
      if (!speed) {
        return Failure{"not a speed: " + quotedForMessage(arguments[i]) + " (" +
                       std::string(pcSpeedChoices) + ")"};
      }
      options.speed = *speed;
    } else if (isOption(argument, "begin")) {
      const Result<BeginChoice> begin = beginOptionValue(arguments[++i]);
      if (!begin) return Failure{begin.error()};
      options.begin = *begin;
    } else if (setting != nullptr) {
      const Result<SettingOption> value = parseSettingOption(*setting, arguments[++i]);
      if (!value) return Failure{value.error()};
      options.settings.push_back(*value);
    } else if (isOption(argument, "root")) {
      root = true;
    } else if (isOption(argument, "window")) {
      ownWindow = true;
    } else if (isOption(argument, "help") || argument == "-h") {
      // Only noted here: the walk goes on, so a bad argument after --help still fails.
      options.help = true;
    } else if (isOption(argument, "version")) {
      options.version = true;
    } else {
      return Failure{"unknown option " + quotedForMessage(argument)};
    }
  }
  std::optional<std::uint32_t> window = optionWindow;
  // Returns with the default target, OwnWindow, and leaves environmentWindow unread, so a
  // malformed value there cannot fail a run with --window.
  if (!window && ownWindow) return options;
  // An empty variable counts as unset. Text that is no window id fails even when --root was given;
  // it does not fall through to the root window.
  if (!window && environmentWindow != nullptr && *environmentWindow != '\0') {
    window = parseWindowId(environmentWindow);
    if (!window) {
      return Failure{"XSCREENSAVER_WINDOW is not a window id: " +
                     quotedForMessage(environmentWindow)};
    }
  }
  if (window) {
    options.target = SaverOptions::Target::GivenWindow;
    options.windowId = *window;
  } else if (root) {
    options.target = SaverOptions::Target::Root;
  }
  return options;
}

// Ranges and speeds are written out by hand in this text, so a change to the option table,
// rangeOfRecord or pcSpeedChoices has to be repeated here.
std::string_view saverUsage() {
  return "usage: pluvaro-saver [--window-id ID | --window | --root]\n"
         "                     [--speed 1/8..64|fastest] [--mode 7..13] [--fields 1..20]\n"
         "                     [--grain 1..10] [--delay 0..99] [--border on|off]\n"
         "                     [--border-colour 1..15] [--intro on|off]\n"
         "                     [--begin random|first|1..5000]\n"
         "       pluvaro-saver --help | --version\n"
         "Shows Pluvaro as a screen saver in the window ID (hexadecimal 0x... or decimal), else "
         "in\n"
         "a window of its own with --window, else in the window named by XSCREENSAVER_WINDOW,\n"
         "else on the whole screen (--root), else in a window of its own. Each option takes one\n"
         "dash too (-root, -window, -window-id ID), as xscreensaver writes them.\n"
         "The settings are read from ${XDG_CONFIG_HOME:-~/.config}/pluvaro/pluvaro.cfg, as\n"
         "Pluvaro's menu entry keeps them: pluvaro --dir ~/.config/pluvaro edits them (F1).\n"
         "The setting options (the screen mode, the number of pixel fields, the largest grain,\n"
         "the delay in hundredths of a second, the border frame and its colour, the title\n"
         "screen) replace its values for this run, in a private copy of the file: the file\n"
         "itself is left as it is. --speed sets the emulated PC's speed as a multiple of the\n"
         "default. --begin says where the sequence of pictures is shown from: a picture drawn\n"
         "at random among the first ones (the default), the start (first: the title screen\n"
         "when it is on), or picture N; the pictures before it are drawn unseen, quickly. The\n"
         "picture drawn at random is told on standard error. SIGTERM or SIGINT ends it.\n"
         "man pluvaro-saver tells the rest (before installing: man -l man/pluvaro-saver.6 in the\n"
         "source tree).\n";
}

}  // namespace pluvaro
