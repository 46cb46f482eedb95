#pragma once
// The command line of pluvaro.exe: the options of the Linux window (host_options.hpp) but for
// --terminal, which Windows has no use for: nothing runs the window on the saver's settings in
// %APPDATA%\Pluvaro, "--dir DIR" (or "--dir=DIR") on the pluvaro.cfg in DIR instead;
// "--fullscreen", "--speed S" and "--begin first|random|N" as in pluvaro; "--help" (also "-h",
// and "/?" as Windows programs take it) shows the keys and where the files go, "--version" the
// version. A plain function, so that the forms are tested on any system.
#include <span>
#include <string_view>

#include "platform/shared/pacing/host_options.hpp"
#include "services/result.hpp"

namespace pluvaro {

// pluvaro's options (parsePluvaroOptions) without --terminal, and "/?" alone for --help. Fails
// with the line that says which argument is wrong.
Result<PluvaroOptions> parseWindowArguments(std::span<const std::string_view> arguments);

}  // namespace pluvaro
