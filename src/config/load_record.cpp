#include <cfloat>
#include <cmath>
#include <string_view>

#include "config/config_file.hpp"
#include "services/numbers.hpp"

namespace pluvaro {
namespace {

std::string_view view(const RecordText& text) {
  return {text.data(), text.size()};
}

// The number read from a record text, rounded to a single. A value beyond the single range
// cannot be stored and fails like any number too large for its target.
Checked<float> singleFromText(const RecordText& text) {
  const Checked<double> number = parseNumber(view(text));
  if (number.failed()) return Checked<float>::failure(number.error);
  if (!(std::fabs(number.value) <= FLT_MAX)) return Checked<float>::failure(ErrorCode::Overflow);
  return {static_cast<float>(number.value)};
}

Checked<std::int16_t> integerFromText(const RecordText& text) {
  const Checked<double> number = parseNumber(view(text));
  if (number.failed()) return Checked<std::int16_t>::failure(number.error);
  return roundToInteger(number.value);
}

// Where record `record` is read into: its text, or for records 5 and 7 the flag itself.
RecordText* recordTextOf(Configuration& c, int record) {
  switch (record) {
    case 5:
      return &c.settings.borderFlag;
    case 7:
      return &c.settings.introFlag;
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
      return &c.recordText[static_cast<std::size_t>(record)];
    default:
      return nullptr;
  }
}

std::int16_t* integerSetting(Settings& s, int record) {
  switch (record) {
    case 1:
      return &s.screenMode;
    case 2:
      return &s.fieldCount;
    case 3:
      return &s.maxGrain;
    case 6:
      return &s.borderColour;
    default:
      return nullptr;
  }
}

}  // namespace

void loadRecord(Machine& m, ConfigFile& file, Configuration& c, int record) {
  Settings& s = c.settings;
  RecordText* text = recordTextOf(c, record);
  if (text == nullptr) {
    m.check(ErrorCode::IllegalFunctionCall);  // there is no such record
    return;
  }
  m.check(readRecordText(m, file, record, *text));
  m.checkEvents();
  if (std::int16_t* setting = integerSetting(s, record)) {
    m.store(integerFromText(*text), *setting);
  } else if (record == 4) {
    m.store(singleFromText(*text), s.delayHundredths);
  } else if (record == 5) {
    s.borderFlag = {s.borderFlag[0], ' ', ' '};
  }
  // Record 7 needs no decoding: introFlag keeps the three characters read.
}

}  // namespace pluvaro
