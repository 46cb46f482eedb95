#include "platform/devices/windows/window_arguments.hpp"

#include "platform/shared/pacing/host_options.hpp"

namespace pluvaro {

std::optional<WindowArguments> parseWindowArguments(std::span<const std::string_view> arguments) {
  if (arguments.size() == 1) {
    const std::string_view only = arguments[0];
    if (only == "--help" || only == "-h" || only == "/?")
      return WindowArguments{WindowArguments::Run::Help, {}};
    if (only == "--version") return WindowArguments{WindowArguments::Run::Version, {}};
  }
  WindowArguments parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::optional<std::string_view> folder = optionValue(arguments, i, dirOption);
    if (!folder || folder->empty() || !parsed.folder.empty()) return std::nullopt;
    parsed.folder = *folder;
  }
  return parsed;
}

}  // namespace pluvaro
