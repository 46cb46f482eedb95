#pragma once
// The values a simulated run's script is written in: virtual times in decimal seconds, the time
// of day at which the run starts, and key names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/keys.hpp"

namespace pluvaro {

// The largest virtual time a script may name, in seconds (about 31 years).
inline constexpr std::uint64_t maxScriptSeconds = 1'000'000'000;

// "S", "S.F" or ".F": decimal seconds with at most six digits after the point, converted to
// microseconds exactly; nothing when the text is not such a number or exceeds maxScriptSeconds.
std::optional<std::uint64_t> parseScriptSeconds(std::string_view text);

// Microseconds as a script writes them: whole seconds, then a point and the fraction without its
// trailing zeros when there is one ("60", "4.001").
std::string scriptSecondsText(std::uint64_t micros);

// "H:MM:SS" or "H:MM:SS.C" (H one or two digits, C one or two digits of a decimal fraction of
// the second): microseconds since midnight; nothing when it is not a time of day.
std::optional<std::uint64_t> parseTimeOfDay(std::string_view text);

// The key text of a named key: F1 to F12, Esc, Enter, Backspace, Tab, Up, Down, Left, Right,
// Home, End, PgUp, PgDn, Ins, Del, Space (in any letter case), or one printable ASCII character
// standing for itself.
std::optional<KeyText> keyNamed(std::string_view name);

}  // namespace pluvaro
