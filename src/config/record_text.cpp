/*
 * Converts between a setting's value and the three characters of its record. Encoded numbers all
 * end in fixedRecordText, which sets the width, while both decoders parse through view and pass a
 * parse error on unchanged. Nothing here touches the file or keeps state.
 */
#include "config/record_text.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "services/numbers.hpp"

namespace pluvaro {
namespace {

std::string_view view(const RecordText& text) {
  return {text.data(), text.size()};
}

}  // namespace

RecordText fixedRecordText(std::string_view text) {
  const std::string fitted = assignFixedText(text, RecordText{}.size());
  // Starting from spaces and copying at most three characters fills the whole record even when the
  // fitted text is shorter, and cannot run past its end.
  RecordText record{' ', ' ', ' '};
  std::copy_n(fitted.begin(), std::min(fitted.size(), record.size()), record.begin());
  return record;
}

RecordText integerRecordText(std::int16_t value) {
  return fixedRecordText(numberText(value));
}

RecordText singleRecordText(float value) {
  return fixedRecordText(numberText(value));
}

RecordText settingRecordText(const Settings& s, const SettingRecord& r) {
  switch (r.kind) {
    case SettingKind::Integer:
      return integerRecordText(s.*r.integer);
    case SettingKind::Single:
      return singleRecordText(s.*r.single);
    case SettingKind::Flag:
      break;
  }
  return s.*r.flag;
}

// A value beyond the single range cannot be stored and fails like any number too large for its
// target.
Checked<float> singleFromRecordText(const RecordText& text) {
  const Checked<double> number = parseNumber(view(text));
  if (number.failed()) return Checked<float>::failure(number.error);
  // The negated comparison also rejects NaN, and it must precede the cast because converting an
  // out-of-range double to float is undefined.
  if (!(std::fabs(number.value) <= FLT_MAX)) return Checked<float>::failure(ErrorCode::Overflow);
  return {static_cast<float>(number.value)};
}

Checked<std::int16_t> integerFromRecordText(const RecordText& text) {
  const Checked<double> number = parseNumber(view(text));
  if (number.failed()) return Checked<std::int16_t>::failure(number.error);
  return roundToInteger(number.value);
}

FlagText flagFromRecordText(const SettingRecord& r, const RecordText& text) {
  // For example, "Jxy" becomes "J" and two spaces.
  if (r.flagKeepsFirstCharacterOnly) return {text[0], ' ', ' '};
  return text;
}

}  // namespace pluvaro
