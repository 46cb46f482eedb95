#pragma once
// What a host tells the user of the settings file when the program cannot: the program skips a
// save that fails (a read-only pluvaro.cfg, a full disk) without a word, a save that replaces
// what a second copy saved meanwhile says nothing either, and a start-up that cannot write the
// default file ends with a technical report. The host says the first two in its title or status
// line and again on standard error at the end, and the third in a user's words.
#include <string>
#include <vector>

#include "platform/shared/pacing/session_record.hpp"
#include "services/failure.hpp"
#include "services/unwind.hpp"

namespace pluvaro {

// For the title or status line when a save replaces what another program wrote to the file since
// this one read it (`records`, 1 to 7 in order): "another program changed pluvaro.cfg meanwhile:
// this save replaced its screen mode and grain".
std::string settingsOverwrittenStatus(const std::vector<int>& records);

// For standard error at the end: the same with the folder, and whose values the file now holds.
std::string settingsOverwrittenLine(const std::string& executable, const std::vector<int>& records,
                                    const std::string& directory);

// Whether `code` is a failure of a file operation (the settings file is the program's one file).
bool isFileFailure(ErrorCode code);

// For the title or status line: "settings not saved: pluvaro.cfg is read-only".
std::string settingsFailureStatus(ErrorCode code, const std::string& detail);

// For standard error at the end, after `executable`'s run: what was not saved, and why.
std::string settingsFailureLine(const std::string& executable, const std::string& detail);

// A start-up that ended because the default file could not be written (`end.failure` a file
// failure), told as the user would put it, with what to do: empty for any other end.
// `atStart` is the settings file as it was before the program started; `directory` is where the
// program looked for it.
std::string failedStartExplanation(const ProgramEnd& end, const StartupSettings& atStart,
                                   const std::string& directory);

// The numeric settings of the file `bytes` that the program reads as values the settings form
// does not take (an empty or garbled file gives screen mode 0, no fields, grain 0): "screen mode
// 0", "pixel fields 0", ... in record order. Empty when there are none, and for a record 6 that
// is no number at all, over which the program writes the default file.
std::vector<std::string> unusableSettings(const std::string& bytes);

// For the title or status line at the start: "pluvaro.cfg holds screen mode 0 and pixel fields
// 0, which the settings form does not take: F1 sets them".
std::string unusableSettingsStatus(const std::vector<std::string>& unusable);

// For standard error at the end: the same with what the program does with them and what to do.
std::string unusableSettingsLine(const std::string& executable,
                                 const std::vector<std::string>& unusable,
                                 const std::string& directory);

}  // namespace pluvaro
