#pragma once
// The settings form on the 640 x 480 screen: where each of the seven fields stands, how its value
// is shown, and the texts around them. Rows and columns are text cells of mode 12, counted from 1.
#include <array>
#include <cstdint>
#include <string_view>

#include "config/settings.hpp"
#include "services/machine.hpp"

namespace pluvaro {

inline constexpr int formFieldCount = 7;
inline constexpr std::int16_t promptColumn = 7;
// The field under the cursor and typed characters are bright; the other fields' dots are dim.
inline constexpr std::int16_t brightColour = 11;
inline constexpr std::int16_t dimColour = 3;

// One field of the form. The prompt ends in five spaces; the entry positions lie inside them,
// the cursor marker in the cell before the first one, and the value follows the prompt.
struct FieldLayout {
  std::string_view prompt;
  std::int16_t row;
  std::int16_t entryColumn;
  // The entry position at which the field is full: it takes fullPosition - 1 characters.
  std::int16_t fullPosition;

  constexpr std::int16_t valueColumn() const {
    return static_cast<std::int16_t>(promptColumn + prompt.size());
  }
  // The marks of the field's untyped entry positions: two for a number, one for a flag.
  constexpr std::string_view dots() const {
    return std::string_view("..").substr(0, static_cast<std::size_t>(fullPosition - 1));
  }
};

// Fields 1 to 7: screen mode, field count, maximum grain, delay, border flag, border colour,
// intro flag.
const FieldLayout& fieldLayout(int field);

// Prints the value of `field` at the cursor: numbers as " 12 ", the delay without a leading
// zero (" .5 "), flags upper-cased. Fields 2 and 3 show `fieldCount` and `maxGrain` as given,
// the settings' own values when the form opens and the edited copies afterwards.
void printFieldValue(Machine& m, const Settings& s, std::int16_t fieldCount, std::int16_t maxGrain,
                     int field);

// The filled box right after the border colour's value, in that colour.
void drawColourSwatch(Machine& m, std::int16_t colour);

// Prints the whole form with the current values and the swatch, on a cleared screen.
void drawSettingsForm(Machine& m, const Settings& s);

}  // namespace pluvaro
