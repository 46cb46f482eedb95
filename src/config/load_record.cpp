#include "config/config_file.hpp"
#include "config/record_text.hpp"

namespace pluvaro {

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
      m.store(integerFromRecordText(text), s.*r->integer);
      break;
    case SettingKind::Single:
      m.store(singleFromRecordText(text), s.*r->single);
      break;
    case SettingKind::Flag:
      // The flag is the text read, which needs no decoding.
      text = flagFromRecordText(*r, text);
      break;
  }
}

}  // namespace pluvaro
