#pragma once
// What a paced host has to tell the user of the settings file, apart from its pacing and its
// pictures: the failed saves and the saves that replaced another program's changes, each told
// once at the next frame boundary and again on standard error at the end, a file found at the
// start with values that draw nothing, and a start that could not write the default file (the
// texts are settings_notes.hpp's).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/shared/session/startup_settings.hpp"
#include "services/clock_units.hpp"
#include "services/failure.hpp"
#include "services/unwind.hpp"

namespace pluvaro {

// How long the status line tells of a settings file with values that draw nothing.
inline constexpr std::uint64_t unusableSettingsShownNanos = 10 * nanosPerSecond;

class SettingsFileNews {
 public:
  // For the status line at the start, when the file found then holds values that draw nothing.
  static std::optional<std::string> statusAtStart(const StartupSettings& atStart);

  // A failed save of the settings (or read of them): the first since the last frame boundary is
  // told there (one save fails in all its writes), and the first of the run at the end.
  void noteFailure(ErrorCode code, const std::string& detail);
  // A save that replaced another program's changes to `records`.
  void noteOverwrite(const std::vector<int>& records);
  // The status lines due at this frame boundary, in the order they are told; each is given once.
  std::vector<std::string> collectDue();

  // The lines for standard error once the program has ended as `end` says: the settings that
  // were not saved or that replaced another program's, a failed start in the user's words, or
  // values that draw nothing in the file as the run leaves it.
  std::vector<std::string> closingNotes(const ProgramEnd& end,
                                        const StartupSettings& atStart) const;

 private:
  std::optional<std::pair<ErrorCode, std::string>> failureToTell_;
  std::string firstFailureDetail_;
  // The records of the last save that replaced another program's changes, until they are told;
  // and every record replaced so in the run, in order.
  std::vector<int> overwrittenToTell_;
  std::vector<int> overwrittenInRun_;
};

}  // namespace pluvaro
