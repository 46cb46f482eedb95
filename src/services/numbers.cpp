#include "services/numbers.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pluvaro {
namespace {

bool isLeadingBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
// Inside a number a carriage return is ignored as well.
bool isInnerBlank(char c) {
  return isLeadingBlank(c) || c == '\r';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The value of `c` as a digit of `base` (8 or 16), or -1.
int basedDigit(char c, int base) {
  int digit = -1;
  if (isDigit(c)) digit = c - '0';
  if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
  return digit < base ? digit : -1;
}

// A type mark directly after a number: "#" and "!" fit every number, "%" only a whole number in
// the integer range, "&" only a whole number. Any other character simply ends the number.
ErrorCode checkTypeMark(std::string_view text, std::size_t pos, double value) {
  if (pos >= text.size()) return ErrorCode::None;
  const bool whole = value == std::floor(value);
  switch (text[pos]) {
    case '%':
      return whole && value >= -32768 && value <= 32767 ? ErrorCode::None : ErrorCode::TypeMismatch;
    case '&':
      return whole ? ErrorCode::None : ErrorCode::TypeMismatch;
    default:
      return ErrorCode::None;
  }
}

// A "&H", "&O" or "&" number; `pos` stands after the "&". Blanks end it.
Checked<double> parseBasedNumber(std::string_view text, std::size_t pos) {
  int base = 8;
  if (pos < text.size() && (text[pos] == 'H' || text[pos] == 'h')) {
    base = 16;
    ++pos;
  } else if (pos < text.size() && (text[pos] == 'O' || text[pos] == 'o')) {
    ++pos;
  }
  std::uint64_t magnitude = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = basedDigit(text[pos], base);
    if (digit < 0) break;
    magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    if (magnitude > 0xFFFF'FFFFu) return Checked<double>::failure(ErrorCode::Overflow);
  }
  // The bits are taken as a signed number of 16 bits when they fit, else of 32 bits.
  const double value =
      magnitude <= 0xFFFFu
          ? static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(magnitude)))
          : static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude)));
  const ErrorCode mark = checkTypeMark(text, pos, value);
  if (mark != ErrorCode::None) return Checked<double>::failure(mark);
  return {value};
}

// Decimal exponents beyond these bounds give an infinite or a zero double whatever the digits.
constexpr std::int64_t overflowDecade = 400;
constexpr std::int64_t underflowDecade = -400;
constexpr std::int64_t exponentLimit = 1'000'000'000'000;

// A decimal number; `pos` stands at the first character after the leading blanks, which must
// be a sign, a digit or the point for the text to hold a number at all.
Checked<double> parseDecimalNumber(std::string_view text, std::size_t pos) {
  const char first = text[pos];
  if (first != '+' && first != '-' && first != '.' && !isDigit(first)) return {0.0};
  bool negative = false;
  if (text[pos] == '+' || text[pos] == '-') {
    negative = text[pos] == '-';
    ++pos;
  }
  // The significant digits without leading zeros; the value is digits x 10^shift.
  std::string digits;
  std::int64_t shift = 0;
  bool anyDigit = false;
  bool point = false;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (isInnerBlank(c)) continue;
    if (c == '.' && !point) {
      point = true;
    } else if (isDigit(c)) {
      anyDigit = true;
      if (point) --shift;
      if (!digits.empty() || c != '0') digits.push_back(c);
    } else {
      break;
    }
  }
  if (!anyDigit) return {0.0};

  if (pos < text.size() &&
      (text[pos] == 'E' || text[pos] == 'e' || text[pos] == 'D' || text[pos] == 'd')) {
    ++pos;
    bool exponentNegative = false;
    std::int64_t exponent = 0;
    bool signAllowed = true;
    for (; pos < text.size(); ++pos) {
      const char c = text[pos];
      if (isInnerBlank(c)) continue;
      if (signAllowed && (c == '+' || c == '-')) {
        exponentNegative = c == '-';
      } else if (isDigit(c)) {
        if (exponent < exponentLimit) exponent = exponent * 10 + (c - '0');
      } else {
        break;
      }
      signAllowed = false;
    }
    shift += exponentNegative ? -exponent : exponent;
  }

  double value = 0.0;
  if (!digits.empty()) {
    // The leading digit stands at 10^decade.
    const std::int64_t decade = static_cast<std::int64_t>(digits.size()) - 1 + shift;
    if (decade > overflowDecade) return Checked<double>::failure(ErrorCode::Overflow);
    if (decade >= underflowDecade) {
      // Only digits, "e" and a sign: read the same in every locale.
      std::string plain = digits;
      plain += 'e';
      plain += std::to_string(shift);
      value = std::strtod(plain.c_str(), nullptr);
      if (std::isinf(value)) return Checked<double>::failure(ErrorCode::Overflow);
      if (negative) value = -value;
    }
  }
  const ErrorCode mark = checkTypeMark(text, pos, value);
  if (mark != ErrorCode::None) return Checked<double>::failure(mark);
  return {value == 0.0 ? 0.0 : value};
}

// The exact digits of a single, rounded to 7 significant digits with a dropped half rounding the
// magnitude up, trailing zeros removed: magnitude = digits x 10^exponent.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

DecimalDigits sevenDigits(float magnitude) {
  // A single's exact decimal expansion has fewer than 120 significant digits, so this prints it
  // in full and no rounding happens before ours. (printf, not std::to_chars: the C++ library of
  // the browser build has no floating-point to_chars.)
  char buffer[160];
  const int length = std::snprintf(buffer, sizeof buffer, "%.120e", static_cast<double>(magnitude));
  const std::string_view text(buffer, static_cast<std::size_t>(length));
  // text is "d.ddd...e+XX"; the locale may make the separator at [1] a comma, which is skipped
  std::int32_t kept = text[0] - '0';
  for (std::size_t i = 2; i < 8; ++i) kept = kept * 10 + (text[i] - '0');
  if (text[8] >= '5') ++kept;
  int decade = 0;
  const std::size_t e = text.find('e');
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  decade);
  int exponent = decade - 6;
  if (kept == 10'000'000) {
    kept = 1'000'000;
    ++exponent;
  }
  while (kept % 10 == 0) {
    kept /= 10;
    ++exponent;
  }
  return {std::to_string(kept), exponent};
}

}  // namespace

Checked<std::int16_t> roundToInteger(double value) {
  // Also refuses NaN, which fails every comparison.
  if (!(value > -40000.0 && value < 40000.0))
    return Checked<std::int16_t>::failure(ErrorCode::Overflow);
  double whole = std::floor(value);
  const double fraction = value - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  if (whole < -32768.0 || whole > 32767.0)
    return Checked<std::int16_t>::failure(ErrorCode::Overflow);
  return {static_cast<std::int16_t>(whole)};
}

Checked<double> parseNumber(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && isLeadingBlank(text[pos])) ++pos;
  if (pos == text.size()) return {0.0};
  if (text[pos] == '&') return parseBasedNumber(text, pos + 1);
  return parseDecimalNumber(text, pos);
}

std::string numberText(std::int16_t value) {
  const std::int32_t wide = value;
  std::string text(1, wide < 0 ? '-' : ' ');
  text += std::to_string(wide < 0 ? -wide : wide);
  return text;
}

std::string numberText(float value) {
  // Not reachable from valid input; shown as words so that nothing reads them back as a number.
  if (std::isnan(value)) return " NAN";
  std::string text(1, std::signbit(value) && value != 0.0f ? '-' : ' ');
  if (std::isinf(value)) return text.append("INF");
  if (value == 0.0f) return " 0";

  const DecimalDigits d = sevenDigits(std::fabs(value));
  const std::string_view digits = d.digits;
  const int n = static_cast<int>(digits.size());
  const int e = d.exponent;
  if (e >= -7 && e + n <= 7) {
    if (e >= 0) {
      text += digits;
      text.append(static_cast<std::size_t>(e), '0');
    } else if (e + n > 0) {
      const int wholeDigits = n + e;
      const auto whole = static_cast<std::size_t>(wholeDigits);
      text += digits.substr(0, whole);
      text += '.';
      text += digits.substr(whole);
    } else {
      text += '.';
      text.append(static_cast<std::size_t>(-(e + n)), '0');
      text += digits;
    }
    return text;
  }
  text += digits[0];
  if (n > 1) {
    text += '.';
    text += digits.substr(1);
  }
  const int decade = e + n - 1;
  const std::string decadeDigits = std::to_string(decade < 0 ? -decade : decade);
  text += decade < 0 ? "E-" : "E+";
  if (decadeDigits.size() < 2) text += '0';
  text += decadeDigits;
  return text;
}

std::string assignFixedText(std::string_view text, std::size_t n) {
  std::string fixed(text.substr(0, n));
  fixed.resize(n, ' ');
  return fixed;
}

Checked<std::string> upperText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return {upper};
}

}  // namespace pluvaro
