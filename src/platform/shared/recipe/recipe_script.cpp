/*
 * Turns a recorded session into a POSIX shell script that replays it. The record is first copied
 * into the simulator's own SimOptions, and simCommandLine turns those into arguments grouped as
 * setup, events and ending, which the script writes out in that order. The settings file is
 * rebuilt by a printf whose format spells out its bytes. Text that varies goes through shellWord
 * or printfFormatOf where the shell would otherwise interpret it. The notes, the command line and
 * the reason for a missing recipe do not depend on the shell's syntax.
 */
#include "platform/shared/recipe/recipe_script.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "config/config_file_name.hpp"
#include "platform/sim/script_values.hpp"
#include "platform/sim/sim_options.hpp"

namespace pluvaro {
namespace {

// Characters that need no quoting in an argument. Anything else, such as a space, $, * or ;, makes
// shellWord quote the whole word.
bool plainInShell(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_./:=@%+,-").find(c) != std::string_view::npos;
}

// The code is unsigned, so bytes from 128 up fail the upper bound instead of passing as negative
// numbers.
bool printableAscii(std::uint8_t code) {
  return code >= ' ' && code <= '~';
}

}  // namespace

// Times stay in nanoseconds, as recorded. The replay takes a single shot, at the moment the
// picture was kept, and stops at `untilNanos`.
SimOptions replayOf(const SessionRecipe& recipe, const std::string& pictureName) {
  const SessionRecord& record = recipe.record;
  SimOptions replay;
  SimScript& script = replay.script;
  script.startOfDayMicros = record.startOfDayMicros();
  script.costNanos = record.startCostNanos();
  script.graphics = recipe.graphics;
  for (const RecordedKey& key : record.keys()) script.keys.push_back({key.atNanos, key.key});
  script.costChanges = record.costChanges();
  script.jumps = record.jumps();
  script.shots.push_back({recipe.shotAtNanos, pictureName});
  script.stopNanos = recipe.untilNanos;
  return replay;
}

namespace {

// Options are written as they are, and only values are quoted; an empty value adds no word.
std::string words(const std::vector<SimArgument>& arguments) {
  std::string text;
  for (const SimArgument& argument : arguments) {
    if (!text.empty()) text += ' ';
    text += argument.option;
    if (!argument.value.empty()) text += ' ' + shellWord(argument.value);
  }
  return text;
}

std::string settingsLines(const StartupSettings& settings, bool& approximate) {
  if (!settings.unreadable.empty() || !settings.bytes) return settingsNotes(settings, approximate);
  // If printf fails, the partial file is removed; left behind, it would make the next run of the
  // recipe stop at its check for an existing file.
  std::string lines = "# pluvaro.cfg as Pluvaro found it at the start (" +
                      std::to_string(settings.bytes->size()) + " bytes).\nprintf " +
                      printfFormatOf(*settings.bytes) + " >" + configFileName + " || { rm -f " +
                      configFileName + "; exit 1; }\n";
  // Write permission is taken away only after the contents are in place, since the redirection
  // needs it.
  if (settings.readOnly) {
    lines += "# It could not be written to.\nchmod a-w " + std::string(configFileName) + "\n";
  }
  return lines;
}

}  // namespace

// Covers the two cases without known bytes. Only an unreadable file makes the replay approximate:
// a missing one was created with the defaults in the session too, so the replay starts alike.
std::string settingsNotes(const StartupSettings& settings, bool& approximate) {
  if (!settings.unreadable.empty()) {
    approximate = true;
    return "# Pluvaro could not read its pluvaro.cfg at the start (" + settings.unreadable +
           "),\n# so this recipe cannot recreate it: pluvaro-sim creates it with the defaults.\n";
  }
  if (!settings.bytes) {
    return "# There was no pluvaro.cfg at the start: pluvaro-sim creates it with the defaults,\n"
           "# as Pluvaro did.\n";
  }
  // The bytes are known, so there is nothing to note; the callers write the lines that recreate
  // the file.
  return {};
}

// `approximate` comes in by value with what the settings step found. Either that or a stretch at
// the fastest step brings the closing warning, which is written once even when both apply.
std::string approximationNotes(const SessionRecord& record, const std::string& pictureName,
                               bool approximate) {
  std::string notes;
  if (const std::optional<std::uint64_t> from = record.fastestFromNanos()) {
    approximate = true;
    notes += "# From " + scriptSecondsText(*from) +
             " s on the session ran at the fastest step, on the wall clock: from there\n"
             "# on this recipe is approximate (that step is replayed at its average speed).\n";
  }
  if (approximate) notes += "# The picture may differ from " + pictureName + ".\n";
  return notes;
}

SimCommandLine recipeCommandLine(const SessionRecipe& recipe, const std::string& pictureName) {
  return simCommandLine(replayOf(recipe, pictureName));
}

std::optional<std::string> missingRecipeReason(const SessionRecipe& recipe) {
  if (recipe.record.complete()) return std::nullopt;
  return "no recipe: the session has more than " + std::to_string(SessionRecord::maxEvents) +
         " keys, changes of speed and clock jumps";
}

// Writes the bytes as a single-quoted printf format. Characters that are special to the quotes or
// to printf, and bytes outside printable ASCII, become octal escapes, so NUL bytes survive as
// well, which a shell variable could not hold.
std::string printfFormatOf(const std::string& bytes) {
  static constexpr char digits[] = "01234567";
  std::string format = "'";
  for (const char c : bytes) {
    const auto code = static_cast<std::uint8_t>(c);
    // A format that began with - would be taken for an option of printf.
    const bool leadingDash = c == '-' && format.size() == 1;
    if (printableAscii(code) && c != '\\' && c != '\'' && c != '%' && !leadingDash) {
      format += c;
    } else {
      // Three digits are written each time, so that a digit following in the data is not read as
      // part of the escape. Byte 26 gives 0, 3 and 2, hence \032; % is 37 and gives \045; 255
      // gives \377.
      format += '\\';
      format += digits[code >> 6];
      format += digits[(code >> 3) & 7];
      format += digits[code & 7];
    }
  }
  return format + "'";
}

// An empty word comes out as '', since without quotes it would vanish from the command line.
std::string shellWord(const std::string& word) {
  if (!word.empty() && std::all_of(word.begin(), word.end(), plainInShell)) return word;
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      // No escape works inside single quotes, so the quoting is closed, an escaped quote added and
      // the quoting opened again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string recipeScript(const SessionRecipe& recipe, const std::string& pictureName,
                         const std::optional<std::string>& simulator) {
  const SessionRecord& record = recipe.record;
  bool approximate = false;
  // The check uses -L beside -e because -e is false for a link whose target is missing, and the
  // redirection would then write through that link.
  std::string script =
      "#!/bin/sh\n"
      "# The recipe of " +
      pictureName +
      ": pluvaro-sim draws that screen again, as Pluvaro\n"
      "# showed it when Ctrl+F6 was pressed. Run it in an empty directory: it writes pluvaro.cfg\n"
      "# there as Pluvaro found it at the start, then the picture; the settings saved during the\n"
      "# session are saved again by the same keys. Arguments given to it are passed on to\n"
      "# pluvaro-sim after its own: `sh " +
      std::filesystem::path(pictureName).replace_extension(".sh").filename().string() +
      " --movie growth.gif` makes a film of the session,\n"
      "# and a later --until lets it run on.\n"
      "set -e\n"
      "if [ -e " +
      std::string(configFileName) + " ] || [ -L " + configFileName +
      " ]; then\n"
      "  echo \"$0: there is a " +
      configFileName +
      " here already; run this recipe in an empty "
      "directory\" >&2\n"
      "  exit 1\n"
      "fi\n";
  // Has to run before the notes, since it may set the flag they read.
  script += settingsLines(record.startupSettings(), approximate);
  script += approximationNotes(record, pictureName, approximate);

  const SimCommandLine line = recipeCommandLine(recipe, pictureName);
  script += "sim=" + shellWord(simulator.value_or("pluvaro-sim")) + "\n";
  // The recorded path may be gone or not executable where the script is run; the plain name is
  // then looked up on PATH.
  if (simulator) script += "[ -x \"$sim\" ] || sim=pluvaro-sim\n";
  // One event of the session a line.
  script += "exec \"$sim\" " + words(line.setup) + " \\\n";
  // Each event line ends in a backslash that continues the command, so the ending must follow
  // without one. "$@" stands last, after the recipe's own arguments.
  for (const SimArgument& event : line.events) script += "  " + words({event}) + " \\\n";
  script += "  " + words(line.ending) + " \"$@\"\n";
  return script;
}

}  // namespace pluvaro
