#pragma once
// The settings file as bytes, for a host that shows and changes the settings outside the program
// (the Windows screen saver's settings dialog) and writes the file whole: the settings loading
// reads from it, and what the settings form's save makes of it.
#include <string>
#include <string_view>

#include "config/settings.hpp"

namespace pluvaro {

// The settings that loading reads from a file of `bytes` (bytes beyond its end read as code 0),
// and which numeric records it could not decode (a number beyond what its setting holds): those
// keep 0, as at program start.
struct SettingsRead {
  Settings settings;
  std::array<bool, 8> undecodable{};  // by record, 1 to 7
  std::array<RecordText, 8> text{};   // the three bytes of each record, by record
};
SettingsRead settingsFromFileBytes(std::string_view bytes);

// What the program writes into a missing file: the default records, 27 bytes with gaps of code 0.
std::string defaultSettingsFileBytes();

// A file that held `existing` (empty when there was none) as the settings form's save leaves it
// after writing `s`: every record's three bytes replaced, the fourth bytes and anything after the
// last record kept, the gaps of a file that it makes longer code 0.
std::string savedSettingsFileBytes(std::string_view existing, const Settings& s);

}  // namespace pluvaro
