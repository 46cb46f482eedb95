#pragma once
// The recipe of a picture: a short POSIX shell script that recreates the settings file the
// program found at the start and runs pluvaro-sim so that it draws the same screen. It runs
// pluvaro-sim in a folder of its own and puts the picture beside itself under a name where no
// file is, so that it never overwrites the picture kept with it, nor anything else.
#include <optional>
#include <string>
#include <string_view>

#include "platform/shared/pacing/session_record.hpp"
#include "platform/shared/session/sim_options.hpp"

namespace pluvaro {

// The simulated run that draws the picture of `recipe` again as `pictureName`: the session's
// start, keys, speed changes and clock jumps, the shot at its moment and the end just after it.
SimOptions replayOf(const SessionRecipe& recipe, const std::string& pictureName);

// The script for `recipe`, whose picture is `pictureName`: its replay is put beside the script
// under that name or, when it is taken, as `stem`-replay.png, `stem`-replay-2.png, and so on.
// pluvaro-sim is `simulator` when that is executable, else the one on PATH.
std::string recipeScript(const SessionRecipe& recipe, const std::string& pictureName,
                         const std::optional<std::string>& simulator);

// The pluvaro-sim command line that draws the screen of `recipe` again as `pictureName`: the
// session's start, keys, speed changes and clock jumps, the shot at its moment and the end just
// after it. Every recipe runs it.
SimCommandLine recipeCommandLine(const SessionRecipe& recipe, const std::string& pictureName);

// What comes after a picture's stem in the names of its replays (and of the folder where
// pluvaro-sim draws them).
constexpr std::string_view replaySuffix = "-replay";

// `pictureName` without its extension.
std::string pictureStem(const std::string& pictureName);

// The comment lines that tell where a recipe's pluvaro-sim runs and where its picture goes.
std::string placementNotes(const std::string& pictureName);

// The comment lines (# ..., which the POSIX shell and PowerShell both read) that a recipe gives
// where it cannot recreate the settings file: it could not be read at the start (which makes
// the recipe approximate) or there was none. Empty when the recipe writes it.
std::string settingsNotes(const StartupSettings& settings, bool& approximate);
// The comment lines that end a recipe's preamble: the picture the session began at (--begin),
// from where on it is approximate (the fastest step), and that the picture may differ when it is
// (or `approximate` already was).
std::string approximationNotes(const SessionRecord& record, const std::string& pictureName,
                               bool approximate);

// Why no recipe can be written for `recipe`: its session outgrew the record, so that a recipe
// would leave events out and draw another picture. Nothing when one can.
std::optional<std::string> missingRecipeReason(const SessionRecipe& recipe);

// `bytes` as the format of printf(1) in single quotes: printable ASCII as itself, every other
// byte (and \, ', %, and a - at the start) as a three-digit octal escape.
std::string printfFormatOf(const std::string& bytes);

// `word` as one word for the shell: as it is when it holds no character the shell treats
// specially, else in single quotes.
std::string shellWord(const std::string& word);

}  // namespace pluvaro
