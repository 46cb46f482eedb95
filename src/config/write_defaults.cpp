#include "config/config_file.hpp"
#include "config/record_text.hpp"

namespace pluvaro {

// The numbers are encoded into their record texts only; they take effect when the records are
// read (or their texts decoded) afterwards. The flags are their own record texts, so they are set
// in memory at once.
//
// A failure here ends the program with an error report (it happens while the trap handles an
// earlier one), which unwinds through this function: `file` then closes itself, and a new file
// that has not been given its name yet goes with it, so that the next start finds no file rather
// than a short or empty one.
void writeDefaultSettings(Machine& m, Configuration& c) {
  ConfigFile file;
  bool whole = true;
  const auto step = [&](const Checked<>& outcome) {
    if (outcome.failed()) whole = false;
    m.step(outcome);
  };
  step(openConfigFileForDefaults(file));
  for (const SettingRecord& r : settingRecords) {
    RecordText& text = recordTextOf(c, r);
    text = r.kind == SettingKind::Flag ? fixedRecordText(r.defaultFlag)
                                       : integerRecordText(r.defaultNumber);
    const Checked<> written = writeRecordText(file, r.record, text);
    if (!written.failed()) c.seenInFile[r.record] = text;
    step(written);
  }
  if (whole) m.step(finishConfigFile(file));
}

}  // namespace pluvaro
