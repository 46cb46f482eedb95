#pragma once
// Everything the program knows about each of the seven settings, one row per record in record
// order: loading, saving, writing the defaults, the settings form and its checks all read it. The
// saves and the default file write the records in this order, one step each.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/setting_ranges.hpp"
#include "config/settings.hpp"

namespace pluvaro {

enum class SettingKind : std::uint8_t { Integer, Single, Flag };

// The column at which every prompt of the settings form starts (a text cell of mode 12).
inline constexpr std::int16_t promptColumn = 7;

// Where a setting stands in the settings form, in text cells of mode 12 counted from 1. The
// prompt ends in five spaces; the entry positions lie inside them, the cursor marker in the cell
// before the first one, and the value follows the prompt.
struct FieldLayout {
  std::string_view prompt;
  std::int16_t row;
  std::int16_t entryColumn;
  // The entry position at which the field is full: it takes fullPosition - 1 characters.
  std::int16_t fullPosition;

  constexpr std::int16_t valueColumn() const {
    return static_cast<std::int16_t>(promptColumn + prompt.size());
  }
  // The marks of the field's untyped entry positions: two for a number, one for a flag.
  constexpr std::string_view dots() const {
    return std::string_view("..").substr(0, static_cast<std::size_t>(fullPosition - 1));
  }
};

struct SettingRecord {
  int record;
  SettingKind kind;
  // The member the record loads into: one of the three, by kind.
  std::int16_t Settings::*integer = nullptr;
  float Settings::*single = nullptr;
  FlagText Settings::*flag = nullptr;
  // While the settings screen is open its preview borrows this setting: the form edits the
  // working copy, and a save takes the setting back from it just before writing the record.
  std::int16_t PendingValues::*pending = nullptr;
  // What the default file holds: the number's text, or the flag's letter.
  std::int16_t defaultNumber = 0;
  std::string_view defaultFlag = {};
  // A flag read from the file keeps only its first character (the rest become spaces).
  bool flagKeepsFirstCharacterOnly = false;
  // The form takes a number between these, both included; flags have none.
  double low = 0;
  double high = 0;
  FieldLayout form;
};

// The configuration file holds one record per setting.
inline constexpr int recordCount = 7;

inline constexpr std::array<SettingRecord, recordCount> settingRecords{{
    {.record = 1,
     .kind = SettingKind::Integer,
     .integer = &Settings::screenMode,
     .defaultNumber = 12,
     .low = rangeOfRecord(1).low,
     .high = rangeOfRecord(1).high,
     .form = {"Schermmodus [7 tmt 13]:     ", 7, 32, 3}},
    {.record = 2,
     .kind = SettingKind::Integer,
     .integer = &Settings::fieldCount,
     .pending = &PendingValues::pendingFieldCount,
     .defaultNumber = 1,
     .low = rangeOfRecord(2).low,
     .high = rangeOfRecord(2).high,
     .form = {"Hoeveelheid \"pixel\"velden [1 tmt 20]:     ", 8, 46, 3}},
    {.record = 3,
     .kind = SettingKind::Integer,
     .integer = &Settings::maxGrain,
     .pending = &PendingValues::pendingMaxGrain,
     .defaultNumber = 2,
     .low = rangeOfRecord(3).low,
     .high = rangeOfRecord(3).high,
     .form = {"Maximale korrelgrootte [1 tmt 10]:     ", 9, 43, 3}},
    {.record = 4,
     .kind = SettingKind::Single,
     .single = &Settings::delayHundredths,
     .defaultNumber = 0,
     .low = rangeOfRecord(4).low,
     .high = rangeOfRecord(4).high,
     .form = {"Vertraging in seconden/100 [0 tmt 99]:     ", 10, 47, 3}},
    {.record = 5,
     .kind = SettingKind::Flag,
     .flag = &Settings::borderFlag,
     .defaultFlag = "N",
     .flagKeepsFirstCharacterOnly = true,
     .form = {"Border? J/N:     ", 11, 21, 2}},
    {.record = 6,
     .kind = SettingKind::Integer,
     .integer = &Settings::borderColour,
     .defaultNumber = 1,
     .low = rangeOfRecord(6).low,
     .high = rangeOfRecord(6).high,
     .form = {"Kleur border [1 tmt 15]:     ", 12, 33, 3}},
    {.record = 7,
     .kind = SettingKind::Flag,
     .flag = &Settings::introFlag,
     .defaultFlag = "J",
     .form = {"Intro scherm? J/N:     ", 13, 27, 2}},
}};

constexpr bool rowsInRecordOrder() {
  for (int i = 0; i < recordCount; ++i) {
    if (settingRecords[static_cast<std::size_t>(i)].record != i + 1) return false;
  }
  return true;
}
static_assert(rowsInRecordOrder(), "row n - 1 describes record n");

// The row of record (and form field) `record`, or nullptr when there is no such record.
constexpr const SettingRecord* findSettingRecord(int record) {
  if (record < 1 || record > recordCount) return nullptr;
  return &settingRecords[static_cast<std::size_t>(record - 1)];
}

// The record's text as last read or written: a flag is its own text, a number has its own.
inline RecordText& recordTextOf(Configuration& c, const SettingRecord& r) {
  if (r.kind == SettingKind::Flag) return c.settings.*r.flag;
  return c.recordText[static_cast<std::size_t>(r.record)];
}

}  // namespace pluvaro
