/*
 * Turns settings into record texts: numbers are first written out by numberText, then fitted to
 * the record's length by fixedRecordText.
 */
#include "config/record_text.hpp"

#include <algorithm>
#include <string>

#include "services/numbers.hpp"

namespace pluvaro {

RecordText fixedRecordText(std::string_view text) {
  const std::string fitted = assignFixedText(text, RecordText{}.size());
  // Starts as blanks, so a position the copy does not reach holds a space, not code 0.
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

}  // namespace pluvaro
