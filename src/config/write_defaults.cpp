#include "config/config_file.hpp"
#include "config/record_text.hpp"

namespace pluvaro {

// The numbers are encoded into their record texts only; they take effect when the records are
// read (or their texts decoded) afterwards. The flags are their own record texts, so they are set
// in memory at once.
void writeDefaultSettings(Machine& m, Configuration& c) {
  ConfigFile file;
  m.step(openConfigFile(file));
  for (const SettingRecord& r : settingRecords) {
    RecordText& text = recordTextOf(c, r);
    text = r.kind == SettingKind::Flag ? fixedRecordText(r.defaultFlag)
                                       : integerRecordText(r.defaultNumber);
    m.step(writeRecordText(file, r.record, text));
  }
  closeConfigFile(file);
}

}  // namespace pluvaro
