#pragma once
// The values a simulated run's script is written in: virtual times in decimal seconds, costs in
// decimal microseconds, the time of day at which the run starts, and key names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/clock_units.hpp"
#include "services/keys.hpp"

namespace pluvaro {

// The largest virtual time a script may name, in seconds (about 31 years).
inline constexpr std::uint64_t maxScriptSeconds = 1'000'000'000;

// "S", "S.F" or ".F": decimal seconds with at most nine digits after the point, converted to
// nanoseconds exactly; nothing when the text is not such a number or exceeds maxScriptSeconds.
std::optional<std::uint64_t> parseScriptSeconds(std::string_view text);

// Nanoseconds as a script writes them: whole seconds, then a point and the fraction without its
// trailing zeros when there is one ("60", "4.001", "0.000015625").
std::string scriptSecondsText(std::uint64_t nanos);

// "N" or "N.F": a decimal number with at most twelve digits before the point and three after
// it, in thousandths; nothing for anything else.
std::optional<std::uint64_t> parseThousandths(std::string_view text);
// Thousandths as parseThousandths reads them, without trailing zeros ("10", "0.5").
std::string thousandthsText(std::uint64_t thousandths);

// The largest cost of a key poll or clock reading a script may name: a day, in nanoseconds.
inline constexpr std::uint64_t maxScriptCostNanos = microsPerDay * 1000;

// "N" or "N.F": decimal microseconds with at most three digits after the point, from 0.001 to a
// day, converted to nanoseconds; nothing for anything else.
std::optional<std::uint64_t> parseScriptCost(std::string_view text);

// Nanoseconds as decimal microseconds, the form parseScriptCost reads ("1000", "62.5").
std::string scriptCostText(std::uint64_t nanos);

// "H:MM:SS" or "H:MM:SS.C" (H one or two digits, C one or two digits of a decimal fraction of
// the second): microseconds since midnight; nothing when it is not a time of day.
std::optional<std::uint64_t> parseTimeOfDay(std::string_view text);

// Microseconds since midnight as parseTimeOfDay reads them, to the hundredth below:
// "HH:MM:SS.cc".
std::string timeOfDayText(std::uint64_t micros);

// The key text of a named key: F1 to F12, Esc, Enter, Backspace, Tab, Up, Down, Left, Right,
// Home, End, PgUp, PgDn, Ins, Del, Space (in any letter case), one printable ASCII character
// standing for itself, "#N" for the character of code page 437 code N (1 to 255), or "#0:N" for
// a key without a character, of scan code N (0 to 255).
std::optional<KeyText> keyNamed(std::string_view name);

// The name of a key text that keyNamed reads back: the key's name, the printable ASCII character
// itself, or its codes.
std::string keyName(KeyText key);

}  // namespace pluvaro
