/*
 * Turns the bytes of the settings file, error codes and failure details into sentences for the
 * user. unusableSettings decodes the numeric records and compares them with their ranges; its list
 * then goes to the status or the longer line for standard error. Failures are told apart by their
 * code and by phrases found in the detail text, so the wording of those details matters here: a
 * changed phrase silently picks another sentence.
 */
#include "platform/shared/pacing/settings_notes.hpp"

#include <array>
#include <optional>
#include <string_view>

#include "config/config_file_name.hpp"
#include "config/setting_ranges.hpp"
#include "services/message_text.hpp"
#include "services/numbers.hpp"

namespace pluvaro {
namespace {

bool mentions(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The reason at the end of a failure's detail ("...: cannot write record 1: the file is
// read-only" gives "the file is read-only").
std::string lastReason(const std::string& detail) {
  // Searches for a colon with a space after it, from the end, so a colon inside a name or path
  // does not split the text; without one the whole detail is the reason.
  const std::size_t colon = detail.rfind(": ");
  return colon == std::string::npos ? detail : detail.substr(colon + 2);
}

// The name a host gives the setting of each record (index 1 to 7).
constexpr std::array<const char*, 8> recordNames{
    "", "screen mode", "pixel fields", "grain", "delay", "border", "border colour", "title screen",
};

// The numeric settings, by record, with their names.
constexpr std::array<std::pair<int, const char*>, 5> settingNames{{
    {1, recordNames[1]},
    {2, recordNames[2]},
    {3, recordNames[3]},
    {4, recordNames[4]},
    {6, recordNames[6]},
}};

// "a, b and c".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The separator goes before each item but the first, and the last one gets " and ": two items
    // give "a and b", one stands alone.
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// The value the program reads from numeric record `record`'s text, as it decodes it: the number
// at the text's start (0 when there is none), rounded to a whole one but for the delay; nothing
// when it cannot store it.
std::optional<double> valueRead(int record, const std::string& text) {
  const Checked<double> number = parseNumber(text);
  if (number.failed()) return std::nullopt;
  // The delay, record 4, keeps its fraction: "2.7" stays 2.7 there but becomes 3 in the other
  // records, which must also fit 16 bits.
  if (record == 4) return number.value;
  const Checked<std::int16_t> whole = roundToInteger(number.value);
  if (whole.failed()) return std::nullopt;
  return whole.value;
}

// The value as the program writes it, without the sign position of a positive number.
std::string shownValue(int record, double value) {
  // The number is formatted in the type its record has, float for the delay and a 16-bit integer
  // for the rest, so the message shows the digits of that type.
  const std::string text = record == 4 ? numberText(static_cast<float>(value))
                                       : numberText(static_cast<std::int16_t>(value));
  return text[0] == ' ' ? text.substr(1) : text;
}

}  // namespace

std::vector<std::string> unusableSettings(const std::string& bytes) {
  std::vector<std::string> unusable;
  for (const auto& [record, name] : settingNames) {
    // The record's three bytes, code 0 beyond the end of the file.
    std::string text(3, '\0');
    // Records start four bytes apart and three of those bytes are read: record 3 takes bytes 8 to
    // 10, and byte 11 is skipped.
    const std::size_t at = 4 * static_cast<std::size_t>(record - 1);
    for (std::size_t i = 0; i < 3 && at + i < bytes.size(); ++i) text[i] = bytes[at + i];
    const std::optional<double> value = valueRead(record, text);
    // Record 6 comes last in settingNames, so this also drops what the earlier records added;
    // callers that test for an empty list then say nothing.
    if (!value && record == 6) return {};
    const SettingRange range = rangeOfRecord(record);
    // Both ends of the range are usable. A record whose text gives no value falls through and is
    // listed with its raw text in quotes instead of a number.
    if (value && *value >= range.low && *value <= range.high) continue;
    unusable.push_back(std::string(name) + " " +
                       (value ? shownValue(record, *value) : quotedForMessage(text)));
  }
  return unusable;
}

std::string unusableSettingsStatus(const std::vector<std::string>& unusable) {
  return std::string(configFileName) + " holds " + listed(unusable) +
         ", which the settings form does not take: F1 sets them";
}

std::string unusableSettingsLine(const std::string& executable,
                                 const std::vector<std::string>& unusable,
                                 const std::string& directory) {
  std::vector<std::string> ranges;
  // Lists the range of every numeric setting, not just of the unusable ones, so the user sees all
  // the limits at once.
  for (const auto& [record, name] : settingNames) {
    const SettingRange range = rangeOfRecord(record);
    ranges.push_back(std::string(name) + " " + shownValue(record, range.low) + " to " +
                     shownValue(record, range.high));
  }
  return executable + ": " + configFileName + " in " + directory + " holds " + listed(unusable) +
         ", outside what the settings form takes (" + listed(ranges) +
         "); the program runs with them as they are, and may draw nothing. F1 opens the settings "
         "form, whose Esc saves the values it takes; or remove " +
         configFileName + ", and the program starts again with the default settings";
}

namespace {

std::string namesOf(const std::vector<int>& records) {
  std::vector<std::string> names;
  names.reserve(records.size());
  // Records 2 and 5 give "pixel fields and border". The lookup is checked: a number outside 0 to 7
  // throws std::out_of_range.
  for (const int record : records) names.emplace_back(recordNames.at(record));
  return listed(names);
}

}  // namespace

std::string settingsOverwrittenStatus(const std::vector<int>& records) {
  return "another program changed " + std::string(configFileName) +
         " meanwhile: this save replaced its " + namesOf(records);
}

std::string settingsOverwrittenLine(const std::string& executable, const std::vector<int>& records,
                                    const std::string& directory) {
  return executable + ": another program (a second Pluvaro in the same folder?) changed the " +
         namesOf(records) + " in " + configFileName + " in " + directory +
         " after this one had read the file, and the settings form's save replaced them with "
         "this one's values";
}

// Decides which errors count as news of the settings file: SettingsFileNews::noteFailure ignores
// the others, and failedStartExplanation returns nothing for them.
bool isFileFailure(ErrorCode code) {
  switch (code) {
    case ErrorCode::BadFileNumber:
    case ErrorCode::FileNotFound:
    case ErrorCode::DeviceIoError:
    case ErrorCode::DiskFull:
    case ErrorCode::PermissionDenied:
    case ErrorCode::PathFileAccessError:
      return true;
    default:
      return false;
  }
}

std::string settingsFailureStatus(ErrorCode code, const std::string& detail) {
  const std::string what =
      mentions(detail, "cannot read") ? "settings not read: " : "settings not saved: ";
  // The order matters: the disk-full code wins over whatever the detail says, then the known
  // phrases are tried, and only a detail without them is cut down to its last reason. "...: cannot
  // write record 1: the file is read-only" thus names the settings file as read-only.
  if (code == ErrorCode::DiskFull) return what + "the disk is full";
  if (mentions(detail, "read-only")) return what + configFileName + " is read-only";
  if (mentions(detail, "not writable")) {
    return what + "the folder of " + configFileName + " is read-only";
  }
  return what + lastReason(detail);
}

std::string settingsFailureLine(const std::string& executable, const std::string& detail) {
  if (mentions(detail, "cannot read")) {
    return executable + ": some settings could not be read (" + detail +
           "); they were left at their values before";
  }
  return executable + ": the settings were not saved (" + detail +
         "); the changes held for this session only";
}

std::string failedStartExplanation(const ProgramEnd& end, const StartupSettings& atStart,
                                   const std::string& directory) {
  // An empty result means there is no failed start to explain; SettingsFileNews::closingNotes then
  // goes on to judge the file as the run left it.
  if (end.report.empty() || !isFileFailure(end.failure)) return {};
  const std::string file = std::string(configFileName) + " in " + directory;
  const bool diskFull = end.failure == ErrorCode::DiskFull;
  std::string words;
  // The three cases are tried in this order: a file that could not be used at all, no file found
  // at the start, and a file that was read but whose defaults could not be written. The last
  // branch thus knows that atStart.bytes is set.
  if (!atStart.unreadable.empty()) {
    words = file + " is not a settings file Pluvaro can use (" + atStart.unreadable +
            "); remove or rename it, and Pluvaro writes a new one with the default settings";
  } else if (!atStart.bytes) {
    words = diskFull
                ? "there is no room on the disk for the settings file " + file +
                      "; make some room and start Pluvaro again"
                : "Pluvaro keeps its settings in " + std::string(configFileName) +
                      " in the folder it starts in, and may not create that file in " + directory +
                      "; start it in a folder of your own (the desktop entry uses "
                      "~/.config/pluvaro)";
  } else {
    // The report is cut at its last comma before the reason is taken, so what follows the comma
    // stays out of the message; without a comma rfind gives npos and the whole report is used.
    words = file + " holds settings Pluvaro cannot read, and it could not write the defaults " +
            (diskFull ? "over them: the disk is full"
                      : "over them (" + lastReason(end.report.substr(0, end.report.rfind(','))) +
                            "); make the file writable or remove it");
  }
  return "pluvaro: " + words + ".";
}

}  // namespace pluvaro
