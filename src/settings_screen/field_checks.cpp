#include "settings_screen/field_checks.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "services/numbers.hpp"

namespace pluvaro {
namespace {

struct Bounds {
  double low, high;
};

// Fields 1 to 7; the flag fields (5 and 7) have no bounds.
constexpr std::array<Bounds, 7> fieldBounds{
    {{7, 13}, {1, 20}, {1, 10}, {0, 99}, {0, 0}, {1, 15}, {0, 0}}};

bool isFlagField(int field) {
  return field == 5 || field == 7;
}

bool isFlagLetter(std::string_view entryText) {
  constexpr std::string_view flagLetters = "jJnN";
  return !entryText.empty() && flagLetters.find(entryText.front()) != std::string_view::npos;
}

void storeWholeNumber(Machine& m, double value, std::int16_t& target) {
  m.store(roundToInteger(value), target);
}

// A flag is kept as typed, case and all, padded with spaces to its three characters.
void storeFlag(std::string_view entryText, FlagText& target) {
  const std::string fixed = assignFixedText(entryText, target.size());
  std::copy_n(fixed.begin(), target.size(), target.begin());
}

}  // namespace

EntryCheck checkEntry(Machine& m, int field, std::string_view entryText) {
  if (field < 1 || field > static_cast<int>(fieldBounds.size())) return {};
  if (isFlagField(field)) return {isFlagLetter(entryText), 0};
  EntryCheck check;
  // A number text that cannot be read is not taken.
  if (!m.store(parseNumber(entryText), check.value)) return {};
  m.checkEvents();
  const Bounds& bounds = fieldBounds[static_cast<std::size_t>(field - 1)];
  check.accepted = check.value >= bounds.low && check.value <= bounds.high;
  return check;
}

void storeEntry(Machine& m, Configuration& c, int field, std::string_view entryText, double value) {
  Settings& s = c.settings;
  switch (field) {
    case 1:
      storeWholeNumber(m, value, s.screenMode);
      break;
    case 2:
      storeWholeNumber(m, value, c.pending.pendingFieldCount);
      break;
    case 3:
      storeWholeNumber(m, value, c.pending.pendingMaxGrain);
      break;
    case 4:
      s.delayHundredths = static_cast<float>(value);
      break;
    case 5:
      storeFlag(entryText, s.borderFlag);
      break;
    case 6:
      storeWholeNumber(m, value, s.borderColour);
      break;
    case 7:
      storeFlag(entryText, s.introFlag);
      break;
  }
}

}  // namespace pluvaro
