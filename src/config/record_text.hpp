#pragma once
// How a setting becomes the three characters of its record: the number's text form, cut to its
// first three characters or padded on the right with spaces.
#include <cstdint>
#include <string_view>

#include "config/config_file.hpp"

namespace pluvaro {

RecordText fixedRecordText(std::string_view text);
RecordText integerRecordText(std::int16_t value);
RecordText singleRecordText(float value);

}  // namespace pluvaro
