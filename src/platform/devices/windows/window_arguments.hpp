#pragma once
// The command line of pluvaro.exe: nothing runs the window on the saver's settings in
// %APPDATA%\Pluvaro, "--dir DIR" (or "--dir=DIR") on the pluvaro.cfg in DIR instead; "--help"
// (also "-h" and "/?", as Windows programs take it) shows the keys and where the files go,
// "--version" the version. A plain function, so that the forms are tested on any system.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pluvaro {

struct WindowArguments {
  enum class Run { Window, Help, Version };
  Run run = Run::Window;
  // The folder of pluvaro.cfg given with --dir, as it was written; empty: %APPDATA%\Pluvaro.
  std::string folder;
  friend bool operator==(const WindowArguments&, const WindowArguments&) = default;
};

// Nothing when the arguments are none of the forms (an unknown one, --dir without a folder or
// twice, --help or --version with anything else).
std::optional<WindowArguments> parseWindowArguments(std::span<const std::string_view> arguments);

}  // namespace pluvaro
