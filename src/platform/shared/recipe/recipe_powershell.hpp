#pragma once
// The recipe of a picture on Windows: a PowerShell script (cmd cannot write the settings file's
// NUL bytes) that recreates the settings file the program found at the start and runs
// pluvaro-sim so that it draws the same screen, as the POSIX recipe does.
#include <optional>
#include <string>

#include "platform/shared/pacing/session_record.hpp"

namespace pluvaro {

// The script for `recipe`, whose picture is written as `pictureName` in the folder the script
// runs in. pluvaro-sim is `simulator` when that file is there, else the one on PATH.
std::string recipePowerShell(const SessionRecipe& recipe, const std::string& pictureName,
                             const std::optional<std::string>& simulator);

// `word` as one PowerShell word: in single quotes, each ' doubled.
std::string powerShellWord(const std::string& word);

}  // namespace pluvaro
