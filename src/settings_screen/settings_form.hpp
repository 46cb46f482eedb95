#pragma once
// The settings form on the 640 x 480 screen: where each of the seven fields stands, how its value
// is shown, and the texts around them. Rows and columns are text cells of mode 12, counted from 1.
#include <array>
#include <cstdint>
#include <string_view>

#include "config/setting_records.hpp"
#include "config/settings.hpp"
#include "services/machine.hpp"

namespace pluvaro {

inline constexpr int formFieldCount = recordCount;
// The field under the cursor and typed characters are bright; the other fields' dots are dim.
inline constexpr std::int16_t brightColour = 11;
inline constexpr std::int16_t dimColour = 3;

// Fields 1 to 7: screen mode, field count, maximum grain, delay, border flag, border colour,
// intro flag.
constexpr const FieldLayout& fieldLayout(int field) {
  return findSettingRecord(field)->form;
}

// Prints the value of `field` at the cursor: numbers as " 12 ", the delay without a leading
// zero (" .5 "), flags upper-cased. The fields whose settings the preview borrows (2 and 3) show
// their values from `borrowed`: the settings' own when the form opens, the edited copies after.
void printFieldValue(Machine& m, const Settings& s, const PendingValues& borrowed, int field);

// The filled box right after the border colour's value, in that colour.
void drawColourSwatch(Machine& m, std::int16_t colour);

// Prints the whole form with the current values and the swatch, on a cleared screen.
void drawSettingsForm(Machine& m, const Settings& s);

}  // namespace pluvaro
