#pragma once
// The values that the settings form accepts for each numeric setting, by record. On its own, so
// that a host that judges a settings file before the program reads it (and tells the user of
// values with which nothing is drawn) sees the ranges and nothing else of the program.
namespace pluvaro {

struct SettingRange {
  int record;  // 1 to 7; records 5 and 7 are flags and have no range
  double low, high;
};

inline constexpr SettingRange settingRanges[] = {
    {1, 7, 13},  // screen mode
    {2, 1, 20},  // number of pixel fields
    {3, 1, 10},  // maximum grain
    {4, 0, 99},  // delay in hundredths of a second
    {6, 1, 15},  // border colour
};

// The range of numeric record `record`.
constexpr SettingRange rangeOfRecord(int record) {
  for (const SettingRange& range : settingRanges) {
    if (range.record == record) return range;
  }
  return {record, 0, 0};
}

}  // namespace pluvaro
