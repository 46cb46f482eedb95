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

}  // namespace

void loadRecord(Machine& m, ConfigFile& file, Configuration& c, int record) {
  const SettingRecord* r = findSettingRecord(record);
  if (r == nullptr) {
    m.check(ErrorCode::IllegalFunctionCall);  // there is no such record
    return;
  }
  Settings& s = c.settings;
  RecordText& text = recordTextOf(c, *r);
  const Checked<> read = readRecordText(file, record, text);
  if (!read.failed()) c.seenInFile[record] = text;
  m.step(read);
  switch (r->kind) {
    case SettingKind::Integer:
      m.store(integerFromText(text), s.*r->integer);
      break;
    case SettingKind::Single:
      m.store(singleFromText(text), s.*r->single);
      break;
    case SettingKind::Flag:
      // The flag is the text read, which needs no decoding.
      if (r->flagKeepsFirstCharacterOnly) text = {text[0], ' ', ' '};
      break;
  }
}

}  // namespace pluvaro
