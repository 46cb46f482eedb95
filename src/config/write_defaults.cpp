#include "config/config_file.hpp"
#include "config/record_text.hpp"

namespace pluvaro {

// The numbers are encoded into their record texts only; they take effect when the records are
// read (or their texts decoded) afterwards. The flags are their own record texts, so they are set
// in memory at once.
//
// A failure here ends the program with an error report (it happens while the trap handles an
// earlier one), which unwinds through this function: a file that this call created and did not
// finish is removed on the way, so that the next start finds no file rather than an empty one.
void writeDefaultSettings(Machine& m, Configuration& c) {
  struct Written {
    ConfigFile file;
    bool whole = true;
    ~Written() {
      if (!whole) file.closeAndRemoveIfCreated();
    }
  } written;
  const auto step = [&](const Checked<>& outcome) {
    if (outcome.failed()) written.whole = false;
    m.step(outcome);
  };
  step(openConfigFile(written.file));
  for (const SettingRecord& r : settingRecords) {
    RecordText& text = recordTextOf(c, r);
    text = r.kind == SettingKind::Flag ? fixedRecordText(r.defaultFlag)
                                       : integerRecordText(r.defaultNumber);
    step(writeRecordText(written.file, r.record, text));
  }
  if (written.whole) closeConfigFile(written.file);
}

}  // namespace pluvaro
