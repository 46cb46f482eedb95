#pragma once
// PowerShell's reading of a single-quoted string, for the tests of the PowerShell recipes where
// no PowerShell runs: the string ends at the first single quote (' or one of the typographic
// U+2018 to U+201B) that another does not follow; of two in a row, the second is a character of
// the string. Double quotes, straight or typographic, are characters like any other there.
#include <optional>
#include <string>
#include <string_view>

namespace pluvaro::testing {

struct PowerShellString {
  std::string text;  // the string's characters (UTF-8)
  std::size_t end;   // where the script goes on after it
};

// The single-quoted string whose opening quote is at `at` in `script` (UTF-8); nothing when
// there is no single quote at `at` or the string does not end.
std::optional<PowerShellString> readPowerShellString(std::string_view script, std::size_t at);

}  // namespace pluvaro::testing
