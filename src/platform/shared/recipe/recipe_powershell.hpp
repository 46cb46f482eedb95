#pragma once
// The recipe of a picture on Windows: a PowerShell script (cmd cannot write the settings file's
// NUL bytes) that recreates the settings file the program found at the start and runs
// pluvaro-sim so that it draws the same screen, in a folder of its own, and puts the picture
// beside itself where no file is, as the POSIX recipe does.
#include <optional>
#include <string>

#include "platform/shared/pacing/session_record.hpp"

namespace pluvaro {

// The script for `recipe`, whose picture is `pictureName`, put beside the script as
// recipeScript puts it. pluvaro-sim is `simulator` when that file is there, else the one on PATH.
std::string recipePowerShell(const SessionRecipe& recipe, const std::string& pictureName,
                             const std::optional<std::string>& simulator);

// `word` (UTF-8) as one PowerShell word: in single quotes, each of the characters that PowerShell
// takes for a single quote (' and the typographic U+2018 to U+201B) doubled. The double quotes,
// straight or typographic, are themselves in single quotes.
std::string powerShellWord(const std::string& word);

}  // namespace pluvaro
