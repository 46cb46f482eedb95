#include "platform/devices/windows/window_arguments.hpp"

namespace pluvaro {

std::optional<WindowArguments> parseWindowArguments(std::span<const std::string_view> arguments) {
  if (arguments.size() == 1) {
    const std::string_view only = arguments[0];
    if (only == "--help" || only == "-h" || only == "/?")
      return WindowArguments{WindowArguments::Run::Help, {}};
    if (only == "--version") return WindowArguments{WindowArguments::Run::Version, {}};
  }
  constexpr std::string_view dir = "--dir", dirIs = "--dir=";
  WindowArguments parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view folder;
    if (arguments[i] == dir && i + 1 < arguments.size()) {
      folder = arguments[++i];
    } else if (arguments[i].starts_with(dirIs)) {
      folder = arguments[i].substr(dirIs.size());
    } else {
      return std::nullopt;
    }
    if (folder.empty() || !parsed.folder.empty()) return std::nullopt;
    parsed.folder = folder;
  }
  return parsed;
}

}  // namespace pluvaro
