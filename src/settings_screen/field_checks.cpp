/*
 * Judges a typed entry by the setting record of its field and, in a separate call, writes it where
 * that record points. The caller passes the same text to both calls, and hands the number read by
 * the check on to the store, which tests no bounds itself.
 */
#include "settings_screen/field_checks.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "config/setting_records.hpp"
#include "services/numbers.hpp"

namespace pluvaro {
namespace {

// Looks at the first character alone, so "nee" passes like "n", while empty text fails.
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
  const SettingRecord* r = findSettingRecord(field);
  if (r == nullptr) return {};
  if (r->kind == SettingKind::Flag) return {isFlagLetter(entryText), 0};
  EntryCheck check;
  // A number text that cannot be read is not taken.
  if (!m.store(parseNumber(entryText), check.value)) return {};
  m.checkEvents();
  // An out-of-range number stays in the result; only `accepted` tells the caller to drop it.
  check.accepted = check.value >= r->low && check.value <= r->high;
  return check;
}

void storeEntry(Machine& m, Configuration& c, int field, std::string_view entryText, double value) {
  const SettingRecord* r = findSettingRecord(field);
  if (r == nullptr) return;
  Settings& s = c.settings;
  switch (r->kind) {
    case SettingKind::Integer:
      // A record with a pending member goes to its working copy, because the preview is using the
      // setting itself.
      storeWholeNumber(m, value, r->pending != nullptr ? c.pending.*r->pending : s.*r->integer);
      break;
    case SettingKind::Single:
      s.*r->single = static_cast<float>(value);
      break;
    case SettingKind::Flag:
      storeFlag(entryText, s.*r->flag);
      break;
  }
}

}  // namespace pluvaro
