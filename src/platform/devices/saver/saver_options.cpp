#include "platform/devices/saver/saver_options.hpp"

#include <charconv>

#include "platform/shared/pacing/message_text.hpp"

namespace pluvaro {
namespace {

constexpr std::uint32_t largestWindowId = 0x1FFF'FFFF;

// Both spellings of an option: the X programs' single dash and the GNU double dash.
bool isOption(std::string_view argument, std::string_view name) {
  if (argument.starts_with("--")) return argument.substr(2) == name;
  return argument.starts_with("-") && argument.substr(1) == name;
}

}  // namespace

std::optional<std::uint32_t> parseWindowId(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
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
  bool root = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const bool takesValue = isOption(argument, "window-id") || isOption(argument, "speed");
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
        return Failure{"not a speed: " + quotedForMessage(arguments[i]) +
                       " (1/8, 1/4, 1/2, 1, 2, ... 64, fastest)"};
      }
      options.speed = *speed;
    } else if (isOption(argument, "root")) {
      root = true;
    } else if (isOption(argument, "help") || argument == "-h") {
      options.help = true;
    } else {
      return Failure{"unknown option " + quotedForMessage(argument)};
    }
  }
  std::optional<std::uint32_t> window = optionWindow;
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

std::string_view saverUsage() {
  return "usage: pluvaro-saver [--window-id ID | --root] [--speed 1/8..64|fastest]\n"
         "Shows Pluvaro as a screen saver in the window ID (hexadecimal 0x... or decimal), else "
         "in\n"
         "the window named by XSCREENSAVER_WINDOW, else on the whole screen (--root), else in a\n"
         "window of its own. The settings are read from\n"
         "${XDG_CONFIG_HOME:-~/.config}/pluvaro/pluvaro.cfg. --speed sets the emulated PC's speed "
         "as a\n"
         "multiple of the default. SIGTERM or SIGINT ends it.\n";
}

}  // namespace pluvaro
