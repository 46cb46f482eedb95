#include "config/config_file.hpp"
#include "config/record_text.hpp"

namespace pluvaro {

// All seven records are written on every save, changed or not. The timer event may abandon the
// save between any two steps; the records written so far stay written and `file` closes itself.
void saveSettings(Machine& m, Configuration& c) {
  Settings& s = c.settings;
  RecordTexts& t = c.recordText;
  // Keys typed while the settings screen closes must not reach the picture.
  for (;;) {
    const KeyText key = m.pollKey();
    m.checkEvents();
    if (key.empty()) break;
    m.idle();
  }
  ConfigFile file;
  m.check(openConfigFile(m, file));
  m.checkEvents();
  t[1] = integerRecordText(s.screenMode);
  m.check(writeRecordText(m, file, 1, t[1]));
  m.checkEvents();
  s.fieldCount = c.pending.pendingFieldCount;
  t[2] = integerRecordText(s.fieldCount);
  m.check(writeRecordText(m, file, 2, t[2]));
  m.checkEvents();
  s.maxGrain = c.pending.pendingMaxGrain;
  t[3] = integerRecordText(s.maxGrain);
  m.check(writeRecordText(m, file, 3, t[3]));
  m.checkEvents();
  t[4] = singleRecordText(s.delayHundredths);
  m.check(writeRecordText(m, file, 4, t[4]));
  m.checkEvents();
  m.check(writeRecordText(m, file, 5, s.borderFlag));
  m.checkEvents();
  t[6] = integerRecordText(s.borderColour);
  m.check(writeRecordText(m, file, 6, t[6]));
  m.checkEvents();
  m.check(writeRecordText(m, file, 7, s.introFlag));
  m.checkEvents();
  closeConfigFile(file);
}

}  // namespace pluvaro
