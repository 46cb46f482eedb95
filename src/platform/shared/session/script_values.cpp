/*
 * Converts between the text of a script's values and the integers behind them: seconds as
 * nanoseconds, costs, times of day as microseconds, and keys by name or code. The parsers share
 * digitsValue and fractionValue and give nothing for text they do not take, signs and spaces
 * included. The writers of decimal numbers share decimalText. All arithmetic is on integers, so a
 * fraction such as 0.1 is exact, and surplus decimal places are refused instead of rounded.
 */
#include "platform/shared/session/script_values.hpp"

#include <array>
#include <cstdio>
#include <utility>

namespace pluvaro {
namespace {

// Unlike std::isdigit, this is defined for a negative char and does not depend on the locale.
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A run of 1 to `maxDigits` decimal digits, as a number; nothing for anything else.
std::optional<std::uint64_t> digitsValue(std::string_view text, std::size_t maxDigits) {
  // The length limit is what keeps the sum below from overflowing: up to 19 digits fit in 64 bits.
  // Leading zeros count towards it.
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// The decimal fraction written by `digits` (at most `places` of them), scaled to 10^places.
std::optional<std::uint64_t> fractionValue(std::string_view digits, std::size_t places) {
  auto value = digitsValue(digits, places);
  if (!value) return std::nullopt;
  // Each place not written multiplies by ten: "8" with 9 places is 800000000.
  for (std::size_t i = digits.size(); i < places; ++i) *value *= 10;
  return value;
}

// `value` / 10^places as a decimal number without trailing zeros in its fraction.
std::string decimalText(std::uint64_t value, std::size_t places) {
  std::uint64_t unit = 1;
  for (std::size_t i = 0; i < places; ++i) unit *= 10;
  std::string text = std::to_string(value / unit);
  if (const std::uint64_t fraction = value % unit; fraction != 0) {
    std::string digits = std::to_string(fraction);
    // to_string drops the zeros after the point, so they are put back: 1050 with 3 places is 1 and
    // 50, then "050", then "05", which gives 1.05.
    digits.insert(0, places - digits.size(), '0');
    digits.erase(digits.find_last_not_of('0') + 1);
    text += '.' + digits;
  }
  return text;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Serves both directions, so a name read by keyNamed is the one keyName writes. Space is listed
// because a bare blank would be hard to see in a script.
constexpr std::array<std::pair<std::string_view, KeyText>, 27> namedKeys{{
    {"F1", keys::F1},     {"F2", keys::F2},       {"F3", keys::F3},
    {"F4", keys::F4},     {"F5", keys::F5},       {"F6", keys::F6},
    {"F7", keys::F7},     {"F8", keys::F8},       {"F9", keys::F9},
    {"F10", keys::F10},   {"F11", keys::F11},     {"F12", keys::F12},
    {"Esc", keys::Esc},   {"Enter", keys::Enter}, {"Backspace", keys::Backspace},
    {"Tab", keys::Tab},   {"Up", keys::Up},       {"Down", keys::Down},
    {"Left", keys::Left}, {"Right", keys::Right}, {"Home", keys::Home},
    {"End", keys::End},   {"PgUp", keys::PgUp},   {"PgDn", keys::PgDn},
    {"Ins", keys::Ins},   {"Del", keys::Del},     {"Space", KeyText::character(' ')},
}};

}  // namespace

// Digits may be missing on one side of the point but not on both: "5." and ".5" are read, "." is
// not. A second point ends up in the fraction and fails there as no digit.
std::optional<std::uint64_t> parseScriptSeconds(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;

  std::uint64_t seconds = 0;
  for (char c : whole) {  // leading zeros are fine; the bound is checked before any overflow
    if (!isDigit(c)) return std::nullopt;
    seconds = seconds * 10 + static_cast<std::uint64_t>(c - '0');
    if (seconds > maxScriptSeconds) return std::nullopt;
  }
  std::uint64_t nanos = 0;
  if (!fraction.empty()) {
    const auto value = fractionValue(fraction, 9);
    if (!value) return std::nullopt;
    nanos = *value;
  }
  // The greatest time is itself allowed, but nothing beyond it, not even a nanosecond.
  if (seconds == maxScriptSeconds && nanos > 0) return std::nullopt;
  return seconds * 1'000'000'000 + nanos;
}

std::string scriptSecondsText(std::uint64_t nanos) {
  return decimalText(nanos, 9);
}

// Stricter than parseScriptSeconds: a point needs digits on both sides. "12.5" gives 12500, and 12
// whole digits times 1000 stay well within 64 bits.
std::optional<std::uint64_t> parseThousandths(std::string_view text) {
  const std::size_t point = text.find('.');
  const auto whole = digitsValue(text.substr(0, point), 12);
  if (!whole) return std::nullopt;
  std::uint64_t thousandths = 0;
  if (point != std::string_view::npos) {
    const auto value = fractionValue(text.substr(point + 1), 3);
    if (!value) return std::nullopt;
    thousandths = *value;
  }
  return *whole * 1000 + thousandths;
}

// The text is in microseconds, whose thousandths are nanoseconds, so no further scaling is needed.
// "0.001" is the least cost taken; zero is refused.
std::optional<std::uint64_t> parseScriptCost(std::string_view text) {
  const auto nanos = parseThousandths(text);
  if (!nanos || *nanos < 1 || *nanos > maxScriptCostNanos) return std::nullopt;
  return nanos;
}

std::string thousandthsText(std::uint64_t thousandths) {
  return decimalText(thousandths, 3);
}

std::string scriptCostText(std::uint64_t nanos) {
  return thousandthsText(nanos);
}

std::optional<std::uint64_t> parseTimeOfDay(std::string_view text) {
  // H:MM:SS[.C]: split at the two colons and the point.
  const std::size_t firstColon = text.find(':');
  if (firstColon == std::string_view::npos) return std::nullopt;
  const std::string_view afterHours = text.substr(firstColon + 1);
  // The length is tested first, so that index 2 and the cuts below stay inside the text. Minutes
  // need two digits, hours may have one.
  if (afterHours.size() < 5 || afterHours[2] != ':') return std::nullopt;
  const std::string_view secondsPart = afterHours.substr(3);
  const std::size_t point = secondsPart.find('.');
  const std::string_view wholeSeconds = secondsPart.substr(0, point);

  const auto hours = digitsValue(text.substr(0, firstColon), 2);
  const auto minutes = digitsValue(afterHours.substr(0, 2), 2);
  // digitsValue would also take a single digit, so the two are asked for here.
  if (wholeSeconds.size() != 2) return std::nullopt;
  const auto seconds = digitsValue(wholeSeconds, 2);
  const auto hundredths = point == std::string_view::npos
                              ? std::optional<std::uint64_t>{0}
                              : fractionValue(secondsPart.substr(point + 1), 2);
  if (!hours || !minutes || !seconds || !hundredths) return std::nullopt;
  if (*hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
  // Counts in hundredths and then scales to microseconds: 1:02:03.5 is 3723 s, 372350 hundredths,
  // 3723500000.
  return (((*hours * 60 + *minutes) * 60 + *seconds) * 100 + *hundredths) * 10'000;
}

// Anything below a hundredth is cut off, and the hours wrap at 24, so a full day reads
// 00:00:00.00. The hundredths are written even when zero.
std::string timeOfDayText(std::uint64_t micros) {
  const std::uint64_t hundredths = micros / 10'000;
  char text[16];
  std::snprintf(
      text, sizeof text, "%02u:%02u:%02u.%02u", static_cast<unsigned>(hundredths / 360'000 % 24),
      static_cast<unsigned>(hundredths / 6'000 % 60), static_cast<unsigned>(hundredths / 100 % 60),
      static_cast<unsigned>(hundredths % 100));
  return text;
}

// A single printable character comes first, so "#" and "5" mean themselves; only longer text is
// tried as a name and then as a code.
std::optional<KeyText> keyNamed(std::string_view name) {
  if (name.size() == 1 && name[0] >= ' ' && name[0] <= '~') {
    return KeyText::character(static_cast<std::uint8_t>(name[0]));
  }
  for (const auto& [knownName, key] : namedKeys) {
    if (equalIgnoringCase(name, knownName)) return key;
  }
  if (name.size() > 1 && name[0] == '#') {
    // Tested before the plain code, which would refuse the colon. Here 0 is a valid scan code,
    // while a character code starts at 1.
    if (name.substr(0, 3) == "#0:") {
      const auto scanCode = digitsValue(name.substr(3), 3);
      if (!scanCode || *scanCode > 255) return std::nullopt;
      return KeyText::extended(static_cast<std::uint8_t>(*scanCode));
    }
    const auto code = digitsValue(name.substr(1), 3);
    if (!code || *code < 1 || *code > 255) return std::nullopt;
    return KeyText::character(static_cast<std::uint8_t>(*code));
  }
  return std::nullopt;
}

// Named keys win over codes. The plain characters start just above the blank, which the table has
// already answered with Space.
std::string keyName(KeyText key) {
  for (const auto& [knownName, known] : namedKeys) {
    if (known == key) return std::string(knownName);
  }
  if (key.isCharacter() && key[0] > ' ' && key[0] <= '~')
    return std::string(1, static_cast<char>(key[0]));
  if (key.isExtended()) return "#0:" + std::to_string(key[1]);
  // Other characters go by number, such as #200; an empty key gives #0 without its first byte
  // being read.
  return "#" + std::to_string(key.empty() ? 0 : key[0]);
}

}  // namespace pluvaro
