/*
 * Checks the number services by exact comparison: the random generator, flooring and rounding,
 * reading numbers from text and writing them back as text. Rounding and parsing return a value
 * together with an error, so accepted input is mostly checked for both and refused input for the
 * error alone. The generator is the object with state here: each call to it replaces randomSeed,
 * which the tests read and also set directly. Every test builds its own objects, so the tests can
 * run in any order.
 */
#include "services/numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "services/random.hpp"

namespace pluvaro {
namespace {

using namespace std::string_literals;

TEST(RandomGenerator, StartsTheSameSequenceOnEveryRun) {
  RandomGenerator random;
  for (std::uint32_t expected : {11837123u, 8949370u, 9722709u, 4858052u, 5065847u}) {
    const float r = random.nextRandom();
    EXPECT_EQ(random.randomSeed, expected);
    // The number is the new seed over 2^24. A seed below 2^24 fits a float's 24-bit significand
    // and dividing by a power of two is exact, so the cast loses nothing.
    EXPECT_EQ(r, static_cast<float>(expected / 16777216.0));
  }
  // A second generator begins the sequence again, whatever the first has drawn: 11837123 /
  // 16777216 is about 0.7055, times 4 is 2.82, and the floor is 2.
  RandomGenerator fresh;
  EXPECT_EQ(floorValue(fresh.nextRandom() * 4.0), 2.0);
}

TEST(RandomGenerator, StaysBelowOneAndWithin24Bits) {
  RandomGenerator random;
  random.randomSeed = 0xFFFFFF;
  for (int i = 0; i < 100000; ++i) {
    const float r = random.nextRandom();
    ASSERT_LT(random.randomSeed, 1u << 24);
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    // Multiplying back must give the seed itself, which proves that no rounding took place.
    // Rounding is what could lift 16777215 / 16777216 up to 1.
    ASSERT_EQ(static_cast<double>(r) * 16777216.0, random.randomSeed);
  }
}

TEST(RandomGenerator, TimesFourIsTheFloorOfFourTimesTheNumberForEverySeed) {
  for (std::uint32_t seed = 0; seed < (1u << 24); ++seed) {
    RandomGenerator byFloat{seed}, byBits{seed};
    const int expected = static_cast<int>(floorValue(byFloat.nextRandom() * 4.0));
    ASSERT_EQ(byBits.nextTimesFour(), expected) << "seed " << seed;
    // Both calls must also advance the seed alike, so that callers can swap one for the other
    // without changing the rest of the sequence.
    ASSERT_EQ(byBits.randomSeed, byFloat.randomSeed);
  }
}

TEST(FloorValue, RoundsTowardMinusInfinity) {
  // A negative fraction tells flooring from truncation, which would give 0 here.
  EXPECT_EQ(floorValue(-0.5), -1.0);
  EXPECT_EQ(floorValue(2.75), 2.0);
  EXPECT_EQ(floorValue(-3.0), -3.0);
}

TEST(RoundToInteger, RoundsHalvesToEven) {
  // A half goes to its even neighbour: 15.5 gives 16 but 334.5 gives 334. The range applies after
  // rounding, so -32768.5 still passes as -32768.
  const struct {
    double value;
    std::int16_t expected;
  } cases[] = {{15.5, 16},         {334.5, 334},       {17.5, 18},     {-0.5, 0},
               {2.5, 2},           {3.5, 4},           {-2.5, -2},     {-1.5, -2},
               {0.49999, 0},       {0.50001, 1},       {-0.50001, -1}, {32767.4, 32767},
               {-32768.5, -32768}, {-32767.5, -32768}, {1e-300, 0}};
  for (const auto& c : cases) {
    const auto result = roundToInteger(c.value);
    EXPECT_EQ(result.error, ErrorCode::None) << c.value;
    EXPECT_EQ(result.value, c.expected) << c.value;
  }
}

TEST(RoundToInteger, FailsOutsideTheIntegerRange) {
  // 32767.5 fails because its even neighbour is 32768, and -32768.51 because it rounds to -32769.
  // Infinities and NaN report Overflow too.
  for (double value :
       {32767.5, 32768.0, -32768.51, -40000.0, 9e9, 1e300, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(roundToInteger(value).error, ErrorCode::Overflow) << value;
  }
}

TEST(ParseNumber, ReadsTheNumberAtTheStart) {
  // Blanks inside a decimal number are skipped, but they end the digits after &H, so "1 2" is 12
  // and "&H1 2" is 1. Up to &HFFFF the bits are read as a signed 16-bit value and above that as a
  // signed 32-bit one: &H8000 is -32768, &H10000 is 65536.
  const struct {
    std::string text;
    double expected;
  } cases[] = {
      {" 1 2", 12},
      {"12 ", 12},
      {" 5 ", 5},
      {"99", 99},
      {" .5", 0.5},
      {"1.5", 1.5},
      {"2.5", 2.5},
      {"7J", 7},
      {"1J", 1},
      {"", 0},
      {"J", 0},
      {"N", 0},
      {".", 0},
      {"-", 0},
      {"xyz", 0},
      {"   ", 0},
      {"-3", -3},
      {"+4", 4},
      {"- 1 . 2 5", -1.25},
      {"\t\n 8", 8},
      {"1\r2", 12},
      {"\r5", 0},
      {"1.2.3", 1.2},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"2.5e-1", 0.25},
      {"1D2", 100},
      {"1d-2", 0.01},
      {"1e", 1},
      {"1e+", 1},
      {"E5", 0},
      {".e5", 0},
      {"1E 2", 100},
      {"1E2.5", 100},
      {"007", 7},
      {"0.000", 0},
      {"-0", 0},
      {"1e-400", 0},
      {"9E9", 9e9},
      {"12345678901234567890", 1.2345678901234567e19},
      {"0.1", 0.1},
      {"1.5#", 1.5},
      {"1.5!", 1.5},
      {"12%", 12},
      {"-32768%", -32768},
      {"3&", 3},
      {"1.0%", 1},
      {"5 %", 5},
      {"%", 0},
      {"-&", 0},
      {"1#%", 1},
      {"&HF", 15},
      {"&hf", 15},
      {"&17", 15},
      {"&O17", 15},
      {"&o17", 15},
      {"&HFFFF", -1},
      {"&H8000", -32768},
      {"&H7FFF", 32767},
      {"&H10000", 65536},
      {"&HFFFFFFFF", -1},
      {"&H80000000", -2147483648.0},
      {"&H", 0},
      {"&", 0},
      {"&8", 0},
      {"&H F", 0},
      {"&H1 2", 1},
      {"&HFG", 15},
      {"&H00000000FF", 255},
      {"  &HA", 10},
      {"&HFFFF%", -1},
  };
  for (const auto& c : cases) {
    const auto result = parseNumber(c.text);
    EXPECT_EQ(result.error, ErrorCode::None) << '"' << c.text << '"';
    EXPECT_EQ(result.value, c.expected) << '"' << c.text << '"';
  }
}

TEST(ParseNumber, RefusesTypeMarksThatDoNotFit) {
  // The % mark needs a whole value from -32768 to 32767 and & needs a whole one. &H10000% is 65536
  // and fails, while &HFFFF% above is -1 and passes.
  for (const char* text : {"1.5%", "32768%", "-32769%", "1E10%", "0.5&", "&H10000%"}) {
    EXPECT_EQ(parseNumber(text).error, ErrorCode::TypeMismatch) << text;
  }
}

TEST(ParseNumber, RefusesNumbersBeyondTheDoubleRange) {
  // The third exponent is too large even for a 64-bit integer and must still end as Overflow.
  // &H100000000 needs 33 bits, one more than the 32 a hexadecimal number may have.
  for (const char* text :
       {"1E309", "-1E309", "1E99999999999999999999", "&H100000000", "&O77777777777777"}) {
    EXPECT_EQ(parseNumber(text).error, ErrorCode::Overflow) << text;
  }
  const std::string manyDigits(400, '9');
  EXPECT_EQ(parseNumber(manyDigits).error, ErrorCode::Overflow);
  // The same 400 digits behind a point are no overflow: they round to the nearest double, 1.
  EXPECT_EQ(parseNumber("0." + manyDigits).value, 1.0);
}

// Every byte, high ones included, in front of a digit and between two: a byte that cannot start
// a number gives 0, one that cannot continue it ends it.
TEST(ParseNumber, ReadsEveryByteBeforeAndInsideANumberByItsRole) {
  const std::string_view digits = "0123456789";
  for (int code = 0; code < 256; ++code) {
    const char b = static_cast<char>(code);
    const bool digit = digits.find(b) != std::string_view::npos;
    const double d = digit ? b - '0' : 0;

    double leading = 0;  // the value of b followed by "5"
    if (digit) leading = 10 * d + 5;
    // A carriage return is missing from this list because it is skipped only after a digit. &
    // counts as 5 because "&5" is an octal number.
    if (b == ' ' || b == '\t' || b == '\n' || b == '+' || b == '&') leading = 5;
    if (b == '-') leading = -5;
    if (b == '.') leading = 0.5;
    // The braces make a string of these two characters, zero byte included; parentheses would mean
    // b copies of '5'.
    const Checked<double> before = parseNumber(std::string{b, '5'});
    EXPECT_EQ(before.error, ErrorCode::None) << code;
    EXPECT_EQ(before.value, leading) << code;

    double inner = 5;  // the value of "5", b, "5"
    // For b = '3' the text is "535", and 500 + 10 * 3 + 5 gives the same.
    if (digit) inner = 500 + 10 * d + 5;
    if (b == ' ' || b == '\t' || b == '\n' || b == '\r') inner = 55;
    if (b == '.') inner = 5.5;
    if (b == 'E' || b == 'e' || b == 'D' || b == 'd') inner = 500000;
    const Checked<double> within = parseNumber(std::string{'5', b, '5'});
    EXPECT_EQ(within.error, ErrorCode::None) << code;
    EXPECT_EQ(within.value, inner) << code;
  }
  // The literal is split because "\05" would be one octal escape, and the s suffix keeps the text
  // beyond the zero byte.
  EXPECT_EQ(parseNumber("1\0"
                        "5"s)
                .value,
            1.0);
}

TEST(NumberText, WritesIntegersWithASignPosition) {
  EXPECT_EQ(numberText(std::int16_t{12}), " 12");
  EXPECT_EQ(numberText(std::int16_t{-3}), "-3");
  EXPECT_EQ(numberText(std::int16_t{0}), " 0");
  EXPECT_EQ(numberText(std::int16_t{32767}), " 32767");
  EXPECT_EQ(numberText(std::int16_t{-32768}), "-32768");
}

TEST(NumberText, WritesSinglesWithSevenDigits) {
  // Plain notation is kept while at most seven digits are needed on either side of the point:
  // .0000001 stays plain, but 0.01401764 needs eight decimals and becomes 1.401764E-02.
  const struct {
    float value;
    const char* expected;
  } cases[] = {
      {99.0f, " 99"},
      {0.25f, " .25"},
      {1234567.0f, " 1234567"},
      {12345678.0f, " 1.234568E+07"},
      {0.0000001f, " .0000001"},
      {0.5f, " .5"},
      {12.5f, " 12.5"},
      {-1.25f, "-1.25"},
      {-3.0f, "-3"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {5.0f, " 5"},
      {5000.0f, " 5000"},
      {0.0001f, " .0001"},
      {0.1f, " .1"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {10000000.0f, " 1E+07"},
      {9999999.0f, " 9999999"},
      {99999999.0f, " 1E+08"},
      {0.01401764f, " 1.401764E-02"},
      {0.00000001f, " 1E-08"},
      {0.00000012f, " 1.2E-07"},
      {1234567.5f, " 1234568"},     // an exact half rounds up
      {999999.96875f, " 1000000"},  // rounding up carries into a new digit
      {-99999996.0f, "-1E+08"},
      {1234568.5f, " 1234569"},
      {-1234568.5f, "-1234569"},
      {3.4028235e38f, " 3.402823E+38"},
      {1.4e-45f, " 1.401298E-45"},
      {1e-10f, " 1E-10"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.expected) << c.value;
}

TEST(NumberText, ShowsSinglesThatAreNoNumberAsWords) {
  EXPECT_EQ(numberText(std::numeric_limits<float>::infinity()), " INF");
  EXPECT_EQ(numberText(-std::numeric_limits<float>::infinity()), "-INF");
  EXPECT_EQ(numberText(std::numeric_limits<float>::quiet_NaN()), " NAN");
}

TEST(AssignFixedText, CutsOrPads) {
  EXPECT_EQ(assignFixedText(" 5", 3), " 5 ");
  // The text is cut, not rounded: the first three characters of " 1.5" are " 1.".
  EXPECT_EQ(assignFixedText(" 1.5", 3), " 1.");
  EXPECT_EQ(assignFixedText("", 3), "   ");
  EXPECT_EQ(assignFixedText(" 12", 3), " 12");
  EXPECT_EQ(assignFixedText("abc", 0), "");
}

TEST(UpperText, UpperCasesOnlyTheLettersAToZ) {
  // The backtick and { are the direct neighbours of a and z in ASCII, so a range wrong by one at
  // either end would show.
  EXPECT_EQ(upperText("jn az{`\x84").value, "JN AZ{`\x84");
}

}  // namespace
}  // namespace pluvaro
