#pragma once
// How a setting becomes the three characters of its record (the number's text form, cut to its
// first three characters or padded on the right with spaces) and how a record's text becomes the
// number again, as loading decodes it.
#include <cstdint>
#include <string_view>

#include "config/config_file.hpp"

namespace pluvaro {

RecordText fixedRecordText(std::string_view text);
RecordText integerRecordText(std::int16_t value);
RecordText singleRecordText(float value);

// The text that saving writes into record `r` for the settings `s`: a number encoded, a flag as
// it is.
RecordText settingRecordText(const Settings& s, const SettingRecord& r);

// The number of a numeric record's text: read at its start (0 when there is none) and rounded to
// a whole one, or to a single for the delay; fails when it cannot be stored.
Checked<std::int16_t> integerFromRecordText(const RecordText& text);
Checked<float> singleFromRecordText(const RecordText& text);

// A flag record's text as loading keeps it: record 5 its first character only, record 7 all
// three.
FlagText flagFromRecordText(const SettingRecord& r, const RecordText& text);

}  // namespace pluvaro
