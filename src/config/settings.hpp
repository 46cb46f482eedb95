#pragma once
#include <array>
#include <cstdint>
#include <optional>

namespace pluvaro {

// The three characters of one record of the configuration file.
using RecordText = std::array<char, 3>;

// A flag of exactly three characters; the setting is on when the first one is "J" or "j".
using FlagText = RecordText;

inline bool flagIsOn(const FlagText& flag) {
  return flag[0] == 'J' || flag[0] == 'j';
}

// The seven configuration values; record n of the configuration file carries the n-th one.
// All zero at program start; the start-up sequence fills them from the file.
struct Settings {
  std::int16_t screenMode = 0;
  std::int16_t fieldCount = 0;
  std::int16_t maxGrain = 0;
  float delayHundredths = 0;
  FlagText borderFlag{};
  std::int16_t borderColour = 0;
  FlagText introFlag{};
};

// The settings screen's working copies of fieldCount and maxGrain while its preview borrows them.
struct PendingValues {
  std::int16_t pendingFieldCount = 0;
  std::int16_t pendingMaxGrain = 0;
};

// The text of each numeric record (1, 2, 3, 4 and 6) as last read or written; index 0, 5 and 7
// are unused (records 5 and 7 are their flags). Kept between operations: a failed read leaves it.
using RecordTexts = std::array<RecordText, 8>;

// The three bytes of each record (index 1 to 7) as this program last read them from the file or
// wrote them to it; nothing for a record it has not, or whose read or write failed. A save finds
// by them what another program (a second copy in the same folder) has changed since.
using RecordsSeen = std::array<std::optional<RecordText>, 8>;

// Everything the configuration subsystem owns.
struct Configuration {
  Settings settings;
  PendingValues pending;
  RecordTexts recordText{};
  RecordsSeen seenInFile{};
};

}  // namespace pluvaro
