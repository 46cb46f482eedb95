#pragma once
// Reads the characters of a UTF-8 text one by one. Malformed bytes (stray continuation bytes,
// truncated, overlong or surrogate sequences, values beyond U+10FFFF) are skipped.
#include <cstddef>
#include <optional>
#include <string_view>

namespace pluvaro {

class Utf8Decoder {
 public:
  explicit Utf8Decoder(std::string_view text) : text_(text) {}
  // The next well-formed character, or nothing at the end of the text.
  std::optional<char32_t> next();

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

}  // namespace pluvaro
