#pragma once
// The numeric rules the whole program shares: rounding into the integer type, reading a number
// from a text, the text form of integers and singles, and the text operations of the logic.
// Integers are signed 16-bit, singles IEEE single precision, and a number read from a text is a
// double. Operations that can fail return a Checked value and store nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/failure.hpp"

namespace pluvaro {

// The greatest whole number not above `value` (-0.5 gives -1, 2.75 gives 2).
inline double floorValue(double value) {
  return std::floor(value);
}

// The nearest integer, halves to the even neighbour (2.5 gives 2, -2.5 gives -2). A result
// outside -32768 to 32767, and NaN or an infinity, fails with Overflow.
Checked<std::int16_t> roundToInteger(double value);

// The number at the start of `text`, 0 when there is none. Fails with TypeMismatch for a type
// mark that does not fit the number ("1.5%"), and with Overflow for a number beyond the double
// range or a "&" number beyond 32 bits.
Checked<double> parseNumber(std::string_view text);

// The text form of a number: a sign position (a space, or "-") and the digits, no trailing
// space. Singles show at most 7 significant digits, in scientific form when they are too large
// or too small for the plain one (" 1.234568E+07").
std::string numberText(std::int16_t value);
std::string numberText(float value);

// `text` cut to its first n characters, or padded with spaces on the right to n characters.
std::string assignFixedText(std::string_view text, std::size_t n);

// The text upper-cased: the letters a to z only, every other byte kept. It never fails, and
// returns a Checked value only so that it is stored the way every other result is.
Checked<std::string> upperText(std::string_view text);

}  // namespace pluvaro
