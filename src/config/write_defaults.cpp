#include "config/config_file.hpp"
#include "config/record_text.hpp"

namespace pluvaro {

// The numbers are encoded into their record texts only; they take effect when the records are
// read (or their texts decoded) afterwards. The flags are their own record texts, so they are set
// in memory at once.
void writeDefaultSettings(Machine& m, Configuration& c) {
  Settings& s = c.settings;
  RecordTexts& t = c.recordText;
  ConfigFile file;
  m.check(openConfigFile(m, file));
  m.checkEvents();
  t[1] = integerRecordText(12);
  m.check(writeRecordText(m, file, 1, t[1]));
  m.checkEvents();
  t[2] = integerRecordText(1);
  m.check(writeRecordText(m, file, 2, t[2]));
  m.checkEvents();
  t[3] = integerRecordText(2);
  m.check(writeRecordText(m, file, 3, t[3]));
  m.checkEvents();
  t[4] = integerRecordText(0);
  m.check(writeRecordText(m, file, 4, t[4]));
  m.checkEvents();
  s.borderFlag = fixedRecordText("N");
  m.check(writeRecordText(m, file, 5, s.borderFlag));
  m.checkEvents();
  t[6] = integerRecordText(1);
  m.check(writeRecordText(m, file, 6, t[6]));
  m.checkEvents();
  s.introFlag = fixedRecordText("J");
  m.check(writeRecordText(m, file, 7, s.introFlag));
  m.checkEvents();
  closeConfigFile(file);
}

}  // namespace pluvaro
