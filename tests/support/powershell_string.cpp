/*
 * Scans a script byte by byte and gathers a string's text until a quote that no second quote
 * follows. Quotes are measured by their UTF-8 length, one byte for ' and three for a typographic
 * one, so differing quotes can pair up.
 */
#include "support/powershell_string.hpp"

#include <array>

namespace pluvaro::testing {
namespace {

// The length of the single quote at `at`, 0 when there is none there.
std::size_t singleQuoteAt(std::string_view script, std::size_t at) {
  if (at >= script.size()) return 0;
  if (script[at] == '\'') return 1;
  static constexpr std::array<std::string_view, 4> typographic = {"\u2018", "\u2019", "\u201A",
                                                                  "\u201B"};
  for (const std::string_view quote : typographic) {
    if (script.substr(at, quote.size()) == quote) return quote.size();
  }
  return 0;
}

}  // namespace

std::optional<PowerShellString> readPowerShellString(std::string_view script, std::size_t at) {
  const std::size_t opening = singleQuoteAt(script, at);
  if (opening == 0) return std::nullopt;
  PowerShellString string{{}, at + opening};
  while (string.end < script.size()) {
    std::size_t length = singleQuoteAt(script, string.end);
    if (length != 0) {
      // Looking one quote ahead tells a doubled quote from the closing one: in 'a''b' the quotes
      // at 2 and 3 give one ', the quote at 5 closes, and end is 6.
      const std::size_t next = singleQuoteAt(script, string.end + length);
      if (next == 0) {
        string.end += length;
        return string;
      }
      string.end += length;
      length = next;
    } else {
      length = 1;
    }
    string.text.append(script.substr(string.end, length));
    string.end += length;
  }
  return std::nullopt;
}

}  // namespace pluvaro::testing
