#include "config/config_file.hpp"
#include "config/record_text.hpp"
#include "services/waiting.hpp"

namespace pluvaro {
namespace {

RecordText encodedSetting(const Settings& s, const SettingRecord& r) {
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

}  // namespace

// All seven records are written on every save, changed or not. The timer event may abandon the
// save between any two steps; the records written so far stay written and `file` closes itself.
void saveSettings(Machine& m, Configuration& c) {
  Settings& s = c.settings;
  // Keys typed while the settings screen closes must not reach the picture.
  discardWaitingKeys(m);
  ConfigFile file;
  m.step(openConfigFile(file));
  for (const SettingRecord& r : settingRecords) {
    if (r.pending != nullptr) s.*r.integer = c.pending.*r.pending;
    RecordText& text = recordTextOf(c, r);
    text = encodedSetting(s, r);
    m.step(writeRecordText(file, r.record, text));
  }
  closeConfigFile(file);
}

}  // namespace pluvaro
