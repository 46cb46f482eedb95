/*
 * Lays option values over the bytes of a settings file and moves the process into a fresh folder
 * that holds the result. The user's file, or defaults built from the record table, becomes a byte
 * string in memory, and each option overwrites its record there. Only once the string has been
 * written out does the working directory change.
 */
#include "private_settings.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "config/config_file_name.hpp"
#include "config/record_text.hpp"
#include "config/setting_records.hpp"

namespace pluvaro {
namespace {

// Records count from 1 and start four bytes apart; three bytes are written and the fourth is left
// alone, so record 7 covers bytes 24 to 26. A `record` of 0 would wrap round to a huge offset.
void writeRecord(std::string& bytes, int record, const RecordText& text) {
  const std::size_t at = 4 * static_cast<std::size_t>(record - 1);
  // Grows the string but never cuts it; without this, replace would throw for a record that starts
  // beyond the end.
  if (bytes.size() < at + 3) bytes.resize(at + 3, '\0');
  bytes.replace(at, 3, text.data(), 3);
}

// The default file's bytes, as the program writes it when the file is missing.
std::string defaultSettingsFile() {
  std::string bytes;
  for (const SettingRecord& r : settingRecords) {
    switch (r.kind) {
      case SettingKind::Integer:
        writeRecord(bytes, r.record, integerRecordText(r.defaultNumber));
        break;
      case SettingKind::Single:
        writeRecord(bytes, r.record, singleRecordText(r.defaultNumber));
        break;
      case SettingKind::Flag:
        writeRecord(bytes, r.record, fixedRecordText(r.defaultFlag));
        break;
    }
  }
  return bytes;
}

}  // namespace

std::string settingsWithOptions(const std::optional<std::string>& userFile,
                                const std::vector<SettingOption>& options) {
  // A file that exists but is empty still counts as the user's, so no defaults are filled in.
  std::string bytes = userFile ? *userFile : defaultSettingsFile();
  for (const SettingOption& option : options) {
    const SettingRecord* r = findSettingRecord(option.record);
    if (r == nullptr) continue;
    switch (r->kind) {
      case SettingKind::Integer:
        writeRecord(bytes, option.record,
                    integerRecordText(static_cast<std::int16_t>(option.number)));
        break;
      case SettingKind::Single:
        writeRecord(bytes, option.record, singleRecordText(static_cast<float>(option.number)));
        break;
      case SettingKind::Flag:
        writeRecord(bytes, option.record, fixedRecordText(std::string_view(&option.flag, 1)));
        break;
    }
  }
  return bytes;
}

Result<std::filesystem::path> enterPrivateSettings(const std::vector<SettingOption>& options) {
  std::optional<std::string> userFile;
  if (std::ifstream file(configFileName, std::ios::binary); file.is_open()) {
    userFile.emplace(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  const char* temporary = std::getenv("TMPDIR");
  std::string folder = std::string(temporary != nullptr && *temporary == '/' ? temporary : "/tmp") +
                       "/pluvaro-saver-XXXXXX";
  // mkdtemp puts the chosen name over the X's in place, so `folder` is the real path only after
  // this call.
  if (mkdtemp(folder.data()) == nullptr) {
    return Failure{"cannot make a folder for the settings options (" + folder +
                   "): " + std::strerror(errno)};
  }
  const std::filesystem::path made = folder;
  {
    std::ofstream file(made / configFileName, std::ios::binary);
    const std::string bytes = settingsWithOptions(userFile, options);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream failed as well, so this one test covers them and
    // the flush.
    if (!file.flush()) {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
      return Failure{"cannot write the settings options to " + made.string()};
    }
  }
  if (chdir(made.c_str()) != 0) {
    // Taken before the clean-up, which may change errno.
    const std::string why = std::strerror(errno);
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
    return Failure{"cannot enter " + made.string() + ": " + why};
  }
  return made;
}

}  // namespace pluvaro
