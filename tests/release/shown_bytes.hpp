#pragma once
// Bytes of a configuration file in a failure message: printable ASCII as it is, every other byte
// as \xNN, in double quotes.
#include <string>
#include <string_view>

namespace pluvaro::testing {

inline std::string shownBytes(std::string_view bytes) {
  constexpr char digits[] = "0123456789abcdef";
  std::string text = "\"";
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127) {
      text += static_cast<char>(c);
    } else {
      text += {'\\', 'x', digits[c >> 4], digits[c & 15]};
    }
  }
  return text + "\"";
}

}  // namespace pluvaro::testing
