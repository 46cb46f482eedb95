/*
 * Escapes text byte by byte; quotedForMessage adds only the outer quotes and relies on inner ones
 * being escaped already.
 */
#include "services/message_text.hpp"

namespace pluvaro {

std::string escapedForMessage(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string escaped;
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would index hex out of range; 0xE9
    // becomes \xe9.
    const auto code = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
      case '\\':
        escaped += '\\';
        escaped += c;
        // Goes on to the next byte; a break would append this one twice.
        continue;
      case '\n':
        escaped += "\\n";
        continue;
      case '\r':
        escaped += "\\r";
        continue;
      case '\t':
        escaped += "\\t";
        continue;
      case '\x1b':
        escaped += "\\e";
        continue;
      default:
        break;
    }
    if (code >= 0x20 && code < 0x7f) {
      escaped += c;
    } else {
      escaped += "\\x";
      escaped += hex[code >> 4];
      escaped += hex[code & 15];
    }
  }
  return escaped;
}

std::string quotedForMessage(std::string_view text) {
  return "\"" + escapedForMessage(text) + "\"";
}

}  // namespace pluvaro
