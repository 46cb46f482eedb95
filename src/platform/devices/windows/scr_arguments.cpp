/*
 * Turns the saver's arguments into a run and a window in strict steps: first the switch, then the
 * window's text, then whether the letter allows a window. Any doubt ends in nullopt, not in a
 * guess. The run also selects the mutex name.
 */
#include "platform/devices/windows/scr_arguments.hpp"

#include <charconv>

namespace pluvaro {
namespace {

// A window handle as Windows writes it on the command line: a positive decimal number.
std::optional<std::uint64_t> windowHandle(std::string_view text) {
  std::uint64_t handle = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, handle);
  // The whole text must be the number: "12x" stops early, "-5" does not parse as unsigned, and a
  // number beyond 64 bits gives an error.
  if (text.empty() || error != std::errc{} || stop != end || handle == 0) return std::nullopt;
  return handle;
}

}  // namespace

std::optional<ScrArguments> parseScrArguments(std::span<const std::string_view> arguments) {
  if (arguments.empty()) return ScrArguments{};
  const std::string_view first = arguments[0];
  if (first.size() < 2 || (first[0] != '/' && first[0] != '-')) return std::nullopt;
  const char letter = first[1];
  // The window follows a colon in the same argument, or comes as the next one.
  std::optional<std::string_view> windowText;
  std::size_t used = 1;
  if (first.size() > 2) {
    if (first[2] != ':') return std::nullopt;
    // "/p:1234" leaves "1234"; "/p:" leaves an empty text, which windowHandle refuses.
    windowText = first.substr(3);
  } else if (arguments.size() > 1) {
    windowText = arguments[1];
    used = 2;
  }
  // "/p 1234" uses both arguments, but "/p:1234 5" uses one of two and is refused.
  if (used != arguments.size()) return std::nullopt;
  std::optional<std::uint64_t> window;
  if (windowText) {
    window = windowHandle(*windowText);
    if (!window) return std::nullopt;
  }
  switch (letter) {
    case 's':
    case 'S':
      // A full-screen run takes no window, so "/s 1234" is refused too.
      if (window) return std::nullopt;
      return ScrArguments{ScrArguments::Run::FullScreen, 0};
    case 'p':
    case 'P':
      if (!window) return std::nullopt;
      return ScrArguments{ScrArguments::Run::Preview, *window};
    case 'c':
    case 'C':
      return ScrArguments{ScrArguments::Run::Settings, window.value_or(0)};
    default:
      return std::nullopt;
  }
}

std::optional<std::string_view> singleInstanceName(ScrArguments::Run run) {
  switch (run) {
    case ScrArguments::Run::FullScreen:
      return "Local\\Pluvaro.ScreenSaver";
    case ScrArguments::Run::Settings:
      return "Local\\Pluvaro.Settings";
    case ScrArguments::Run::Preview:
      break;
  }
  return std::nullopt;
}

}  // namespace pluvaro
