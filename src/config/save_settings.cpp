#include <optional>
#include <vector>

#include "config/config_file.hpp"
#include "config/record_text.hpp"
#include "services/waiting.hpp"

namespace pluvaro {
namespace {

// The records whose bytes in the file another program has changed since this one last read or
// wrote them, and which this save is about to give other bytes: what the save undoes. Looked at
// in passing, before the first write: a record that cannot be read, or that the file no longer
// holds (a file removed and made anew reads as code 0), counts as unchanged, and a file this save
// cannot write loses nothing.
std::vector<int> recordsOverwritten(const ConfigFile& file, const Configuration& c) {
  std::vector<int> overwritten;
  if (!file.writable()) return overwritten;
  Settings saved = c.settings;
  for (const SettingRecord& r : settingRecords) {
    if (r.pending != nullptr) saved.*r.integer = c.pending.*r.pending;
    const std::optional<RecordText>& seen = c.seenInFile[r.record];
    RecordText now{};
    if (!seen || readRecordText(file, r.record, now).failed() || now == RecordText{}) continue;
    if (now != *seen && now != settingRecordText(saved, r)) overwritten.push_back(r.record);
  }
  return overwritten;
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
  if (const std::vector<int> overwritten = recordsOverwritten(file, c); !overwritten.empty()) {
    m.settingsOverwritten(overwritten);
  }
  for (const SettingRecord& r : settingRecords) {
    if (r.pending != nullptr) s.*r.integer = c.pending.*r.pending;
    RecordText& text = recordTextOf(c, r);
    text = settingRecordText(s, r);
    const Checked<> written = writeRecordText(file, r.record, text);
    if (!written.failed()) c.seenInFile[r.record] = text;
    m.step(written);
  }
  closeConfigFile(file);
}

}  // namespace pluvaro
