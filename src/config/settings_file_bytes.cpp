/*
 * Converts a whole settings file held in memory to settings and back, with the table
 * settingRecords driving each pass. Reading accepts any length and marks a failed number by record
 * instead of stopping. Both writers go through writeRecord, so they differ only in the bytes they
 * start from and the source of the texts.
 */
#include "config/settings_file_bytes.hpp"

#include <algorithm>

#include "config/record_text.hpp"
#include "config/setting_records.hpp"

namespace pluvaro {
namespace {

constexpr std::size_t recordStride = 4;

std::size_t recordOffset(int record) {
  // Record 7 gives 24, so the texts end at 27 bytes; a record below 1 would wrap to a huge offset.
  return recordStride * static_cast<std::size_t>(record - 1);
}

void writeRecord(std::string& bytes, int record, const RecordText& text) {
  const std::size_t at = recordOffset(record);
  // Only ever grows: from an empty string, record 1 makes 3 bytes and record 2 makes 7, leaving
  // byte 3 as code 0.
  if (bytes.size() < at + text.size()) bytes.resize(at + text.size(), '\0');
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

SettingsRead settingsFromFileBytes(std::string_view bytes) {
  SettingsRead read;
  Settings& s = read.settings;
  for (const SettingRecord& r : settingRecords) {
    RecordText& text = read.text[static_cast<std::size_t>(r.record)];
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t at = recordOffset(r.record) + i;
      text[i] = at < bytes.size() ? bytes[at] : '\0';
    }
    bool& undecodable = read.undecodable[static_cast<std::size_t>(r.record)];
    switch (r.kind) {
      case SettingKind::Integer: {
        const Checked<std::int16_t> number = integerFromRecordText(text);
        undecodable = number.failed();
        if (!undecodable) s.*r.integer = number.value;
        break;
      }
      case SettingKind::Single: {
        const Checked<float> number = singleFromRecordText(text);
        undecodable = number.failed();
        if (!undecodable) s.*r.single = number.value;
        break;
      }
      case SettingKind::Flag:
        // The flag may lose characters here, while read.text keeps the raw bytes.
        s.*r.flag = flagFromRecordText(r, text);
        break;
    }
  }
  return read;
}

std::string defaultSettingsFileBytes() {
  std::string bytes;
  for (const SettingRecord& r : settingRecords) {
    // The delay's default is a whole number too, so integerRecordText serves every numeric record.
    writeRecord(bytes, r.record,
                r.kind == SettingKind::Flag ? fixedRecordText(r.defaultFlag)
                                            : integerRecordText(r.defaultNumber));
  }
  return bytes;
}

std::string savedSettingsFileBytes(std::string_view existing, const Settings& s) {
  std::string bytes(existing);
  for (const SettingRecord& r : settingRecords)
    writeRecord(bytes, r.record, settingRecordText(s, r));
  return bytes;
}

}  // namespace pluvaro
