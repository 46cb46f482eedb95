#pragma once
// Texts of the user's (arguments, file names) inside the hosts' messages on a terminal.
#include <string>
#include <string_view>

namespace pluvaro {

// `text` with printable ASCII as itself, a double quote and a backslash after a backslash, and
// every other byte as \n, \r, \t, \e or \xHH, so that no argument can break a message's line or
// send the terminal a control sequence.
std::string escapedForMessage(std::string_view text);
// The same in double quotes.
std::string quotedForMessage(std::string_view text);

// Why a display that DISPLAY (or WAYLAND_DISPLAY) names did not open, for the hosts' messages
// after the display's name: its server is not running, or it does not let this user in.
inline constexpr std::string_view displayNotAnswering =
    "no display server answers there, or it does not let this user in";

}  // namespace pluvaro
