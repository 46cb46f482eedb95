#pragma once
// The configuration file "pluvaro.cfg" in the current directory: seven 4-byte records, of which
// the first three bytes of each carry the record's text. Only those bytes are ever read or
// written; the file is never truncated. Every operation that fails stores nothing and returns
// its code with the file and the reason named, for Machine::check; the caller goes on with its
// next step.
#include <array>
#include <string>

#include "config/config_file_name.hpp"
#include "config/setting_records.hpp"
#include "config/settings.hpp"
#include "services/failure.hpp"
#include "services/machine.hpp"

namespace pluvaro {

// The file opened for record access, or not open. Closes itself when it goes out of scope, so an
// operation abandoned by the timer event or by the end of the program leaves no file open.
class ConfigFile {
 public:
  ConfigFile() = default;
  ~ConfigFile() { close(); }
  ConfigFile(const ConfigFile&) = delete;
  ConfigFile& operator=(const ConfigFile&) = delete;

  bool isOpen() const { return descriptor_ >= 0; }
  // Open, and not for reading alone.
  bool writable() const { return isOpen() && !readOnly_; }
  // Closes the file; a new one that has not been given its name yet (finishConfigFile) is removed.
  void close();

 private:
  friend Checked<> openConfigFile(ConfigFile& file);
  friend Checked<> openConfigFileForDefaults(ConfigFile& file);
  friend Checked<> finishConfigFile(ConfigFile& file);
  friend Checked<> readRecordText(const ConfigFile& file, int record, RecordText& text);
  friend Checked<> writeRecordText(const ConfigFile& file, int record, const RecordText& text);

  int descriptor_ = -1;
  // The file could only be opened for reading; every write to it then fails.
  bool readOnly_ = false;
  // A new file beside the settings file, where the default records are written before it takes
  // the name pluvaro.cfg: its own name. Empty for the settings file itself.
  std::string unfinished_;
};

// Opens the file for reading and closes it again: fails (FileNotFound) when it does not exist.
Checked<> probeConfigFile();
// Opens the file for record access, creating an empty one when it is missing and never
// truncating. A file that may only be read is opened for reading alone, so that it can still be
// loaded; writing to it then fails. Anything but a regular file is refused.
Checked<> openConfigFile(ConfigFile& file);
void closeConfigFile(ConfigFile& file);
// Opens the file for writing the default records: one that is there (or a symbolic link of that
// name) as openConfigFile does; when there is none, a new file beside it, which finishConfigFile
// then gives the name, so that a start cut short by a kill, a crash or a full disk leaves no
// short or empty settings file, only none.
Checked<> openConfigFileForDefaults(ConfigFile& file);
// Closes the file; a new one of openConfigFileForDefaults is put on the disk whole and then given
// the name pluvaro.cfg, unless another program has made a file of that name meanwhile: that file
// stays as it is (nothing here replaces it) and is what the start-up goes on to read.
Checked<> finishConfigFile(ConfigFile& file);

// Reads the three bytes of `record` (1 to 7); bytes beyond the end of the file read as code 0.
// On failure `text` keeps what it held.
Checked<> readRecordText(const ConfigFile& file, int record, RecordText& text);
// Writes exactly the three bytes of `record` (1 to 7).
Checked<> writeRecordText(const ConfigFile& file, int record, const RecordText& text);

// Reads record `record` (1 to 7) into its text and decodes it into its setting: two operations,
// each handed to the trap on failure.
void loadRecord(Machine& m, ConfigFile& file, Configuration& c, int record);
// Writes the default records 1 to 7; sets the two flags in memory, none of the numbers. A file
// that it creates appears whole or not at all.
void writeDefaultSettings(Machine& m, Configuration& c);
// Discards waiting keys, takes over the two pending values and writes all seven records.
void saveSettings(Machine& m, Configuration& c);

}  // namespace pluvaro
