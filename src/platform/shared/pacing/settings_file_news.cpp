#include "platform/shared/pacing/settings_file_news.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "config/config_file_name.hpp"
#include "platform/shared/pacing/settings_notes.hpp"

namespace pluvaro {
namespace {

// How much of pluvaro.cfg the end reads to judge its values: the records lie at its start, far
// within this.
constexpr std::size_t settingsBytesJudged = 4096;

// The folder the program's settings file is in, as the user would look for it.
std::string currentFolder() {
  std::error_code failed;
  const std::filesystem::path directory = std::filesystem::current_path(failed);
  return failed ? "the current folder" : directory.string();
}

}  // namespace

std::optional<std::string> SettingsFileNews::statusAtStart(const StartupSettings& atStart) {
  if (!atStart.bytes) return std::nullopt;
  const std::vector<std::string> unusable = unusableSettings(*atStart.bytes);
  if (unusable.empty()) return std::nullopt;
  return unusableSettingsStatus(unusable);
}

void SettingsFileNews::noteFailure(ErrorCode code, const std::string& detail) {
  if (!isFileFailure(code) || failureToTell_) return;
  failureToTell_.emplace(code, detail);
  if (firstFailureDetail_.empty()) firstFailureDetail_ = detail;
}

void SettingsFileNews::noteOverwrite(const std::vector<int>& records) {
  overwrittenToTell_ = records;
  std::vector<int> all;
  std::set_union(overwrittenInRun_.begin(), overwrittenInRun_.end(), records.begin(), records.end(),
                 std::back_inserter(all));
  overwrittenInRun_ = std::move(all);
}

std::vector<std::string> SettingsFileNews::collectDue() {
  std::vector<std::string> due;
  if (!overwrittenToTell_.empty()) {
    due.push_back(settingsOverwrittenStatus(overwrittenToTell_));
    overwrittenToTell_.clear();
  }
  if (failureToTell_) {
    due.push_back(settingsFailureStatus(failureToTell_->first, failureToTell_->second));
    failureToTell_.reset();
  }
  return due;
}

std::vector<std::string> SettingsFileNews::closingNotes(const ProgramEnd& end,
                                                        const StartupSettings& atStart) const {
  std::vector<std::string> notes;
  if (!overwrittenInRun_.empty()) {
    notes.push_back(settingsOverwrittenLine("pluvaro", overwrittenInRun_, currentFolder()));
  }
  if (!firstFailureDetail_.empty())
    notes.push_back(settingsFailureLine("pluvaro", firstFailureDetail_));
  std::string explained = failedStartExplanation(end, atStart, currentFolder());
  if (!explained.empty()) {
    notes.push_back(std::move(explained));
    return notes;
  }
  // The settings file as the run leaves it: values that draw nothing, unless the settings form
  // has saved better ones meanwhile. Only a regular file is read, and only as far as its
  // records: a name that became a named pipe or a device during the run must not hold up the
  // end or fill the memory.
  std::error_code error;
  if (!std::filesystem::is_regular_file(configFileName, error)) return notes;
  std::ifstream file(configFileName, std::ios::binary);
  std::string bytes(settingsBytesJudged, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  if (const std::vector<std::string> unusable = unusableSettings(bytes);
      file.is_open() && !unusable.empty()) {
    notes.push_back(unusableSettingsLine("pluvaro", unusable, currentFolder()));
  }
  return notes;
}

}  // namespace pluvaro
