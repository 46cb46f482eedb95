/*
 * Turns a recorded session into a POSIX shell script that has pluvaro-sim draw the picture again.
 * The record becomes simulator options, these become a command line in three groups (setup,
 * events, ending), and recipeScript sets that command between fixed pieces of shell text. Those
 * pieces work together through shell variables such as $sim, $replay and $work, so their order in
 * the script matters as much as their wording. Along the way the flag `approximate` gathers
 * whether the replay may differ, and the last note of the preamble depends on it.
 */
#include "platform/shared/recipe/recipe_script.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "config/config_file_name.hpp"
#include "platform/shared/session/script_values.hpp"
#include "platform/shared/session/sim_options.hpp"

namespace pluvaro {
namespace {

// Lists what may stand unquoted, so a character left out costs no more than a pair of quotes. The
// tilde is left out because the shell can expand it at the start of a word or of an assigned
// value.
bool plainInShell(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_./:=@%+,-").find(c) != std::string_view::npos;
}

bool printableAscii(std::uint8_t code) {
  return code >= ' ' && code <= '~';
}

}  // namespace

// Start, costs and events come from the record; graphics, the shot's moment and the end come from
// the recipe around it. The picture's name travels inside the shot, where wordsInWork later swaps
// it for a path in $work.
SimOptions replayOf(const SessionRecipe& recipe, const std::string& pictureName) {
  const SessionRecord& record = recipe.record;
  SimOptions replay;
  SimScript& script = replay.script;
  script.startOfDayMicros = record.startOfDayMicros();
  script.costNanos = record.startCostNanos();
  script.graphics = recipe.graphics;
  script.events = record.events();
  script.shots.push_back({recipe.shotAtNanos, pictureName});
  script.stopNanos = recipe.untilNanos;
  return replay;
}

namespace {

// Options go out as they are, values through shellWord. An empty value means an option that takes
// none, so not even '' is written for it.
std::string words(const std::vector<SimArgument>& arguments) {
  std::string text;
  for (const SimArgument& argument : arguments) {
    if (!text.empty()) text += ' ';
    text += argument.option;
    if (!argument.value.empty()) text += ' ' + shellWord(argument.value);
  }
  return text;
}

// These lines have to follow makingTheFolder in the script, since the file goes into $work. Its
// path is in double quotes because $work must still expand, which the single quotes of shellWord
// would prevent.
std::string settingsLines(const StartupSettings& settings, bool& approximate) {
  // Past this line the bytes are there. An empty file still counts as a file: printf '' creates it
  // with 0 bytes, while a session without a file gets a note instead.
  if (!settings.unreadable.empty() || !settings.bytes) return settingsNotes(settings, approximate);
  const std::string file = std::string("\"$work/") + configFileName + "\"";
  std::string lines = "# pluvaro.cfg as Pluvaro found it at the start (" +
                      std::to_string(settings.bytes->size()) + " bytes).\nprintf " +
                      printfFormatOf(*settings.bytes) + " >" + file + "\n";
  // The chmod comes after the write, since the redirection could be refused on a file already
  // read-only.
  if (settings.readOnly) lines += "# It could not be written to.\nchmod a-w " + file + "\n";
  return lines;
}

// The words of `arguments`, the shot's file as $picture in the folder $work.
std::string wordsInWork(const std::vector<SimArgument>& arguments) {
  // The shot's value is cut after its first '=': 249.8=shot.png keeps 249.8= and becomes
  // "249.8=$work/$picture", in double quotes so that the shell fills in both variables. Without a
  // '=', npos + 1 wraps to 0 and the path takes the place of the whole value.
  std::string text;
  for (const SimArgument& argument : arguments) {
    if (argument.option != "--shot") {
      text += (text.empty() ? "" : " ") + words({argument});
      continue;
    }
    const std::string_view value = argument.value;
    text += (text.empty() ? "" : " ") + std::string(argument.option) + " \"" +
            std::string(value.substr(0, value.find('=') + 1)) + "$work/$picture\"";
  }
  return text;
}

// Without pluvaro-sim the recipe says where it comes from, in one line.
constexpr std::string_view findingTheSimulator = R"(command -v "$sim" >/dev/null || {
  printf '%s: no pluvaro-sim on the PATH: it comes with Pluvaro, whose Debian package (or cmake --install) puts it there\n' "$0" >&2
  exit 127
}
)";

// The folder of the recipe ($here, ending in /) and the folder of its own where pluvaro-sim
// runs ($work), removed however the recipe ends.
constexpr std::string_view makingTheFolder = R"(case $0 in */*) here=${0%/*}/ ;; *) here=./ ;; esac
work=$here$replay.$$
mkdir -- "$work"
trap 'rm -rf -- "$work"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
)";

// The picture beside the recipe, under the first free one of its names. ln makes a name only
// where there is none, so that no file is ever replaced; where it cannot make one, the picture
// stays in its folder.
constexpr std::string_view placingThePicture = R"([ -e "$work/$picture" ] || exit 0
name=$picture replays=0
until ln -- "$work/$picture" "$here$name" 2>/dev/null; do
  if [ ! -e "$here$name" ] && [ ! -L "$here$name" ]; then
    trap - EXIT
    printf '%s: cannot put the picture beside the recipe: it is in %s\n' "$0" "$work" >&2
    exit 1
  fi
  replays=$((replays + 1))
  name=$replay.png
  [ "$replays" -eq 1 ] || name=$replay-$replays.png
done
printf 'drew %s\n' "$here$name"
)";

}  // namespace

// The flag is raised here but never cleared, so the caller has to start it at false. A missing
// file does not raise it, because the session ran with the defaults too.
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
  return {};
}

// `approximate` is a copy here: raising it decides the last note and leaves the caller's flag
// alone. The fastest step therefore has to be looked at before that note.
std::string approximationNotes(const SessionRecord& record, const std::string& pictureName,
                               bool approximate) {
  std::string notes;
  if (const std::optional<int> picture = record.beganAtPicture()) {
    const std::string number = std::to_string(*picture);
    notes += "# The session began at picture " + number + " (--begin " + number +
             "): the pictures before it were drawn\n"
             "# unseen, and pluvaro-sim draws them again on its way.\n";
  }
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

// recipeScript does not check this itself, so it has to be asked before a recipe is written.
std::optional<std::string> missingRecipeReason(const SessionRecipe& recipe) {
  if (recipe.record.complete()) return std::nullopt;
  return "no recipe: the session has more than " + std::to_string(SessionRecord::maxEvents) +
         " keys, changes of speed and clock jumps";
}

std::string printfFormatOf(const std::string& bytes) {
  static constexpr char digits[] = "01234567";
  std::string format = "'";
  for (const char c : bytes) {
    // Unsigned, so that code >> 6 is 0 to 3; a negative char would index outside the digits.
    const auto code = static_cast<std::uint8_t>(c);
    // A format that began with - would be taken for an option of printf.
    const bool leadingDash = c == '-' && format.size() == 1;
    if (printableAscii(code) && c != '\\' && c != '\'' && c != '%' && !leadingDash) {
      format += c;
    } else {
      // Byte 27 becomes \033. All three digits are needed, or a digit that follows could be read
      // as part of the escape: NUL and then 1 is \0001.
      format += '\\';
      format += digits[code >> 6];
      format += digits[(code >> 3) & 7];
      format += digits[code & 7];
    }
  }
  return format + "'";
}

// An empty word must become '', or it would vanish from the command line.
std::string shellWord(const std::string& word) {
  if (!word.empty() && std::all_of(word.begin(), word.end(), plainInShell)) return word;
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      // Nothing can be escaped within single quotes, so they are closed, a \' is added and they
      // are opened again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Only the last extension goes: a.b.png gives a.b.
std::string pictureStem(const std::string& pictureName) {
  return std::filesystem::path(pictureName).replace_extension().string();
}

// The names told here have to match those that placingThePicture tries, in the same order.
std::string placementNotes(const std::string& pictureName) {
  const std::string stem = pictureStem(pictureName);
  const std::string replay = stem + std::string(replaySuffix);
  return "# The recipe changes nothing but to add one picture beside itself: pluvaro-sim runs in\n"
         "# a folder of its own, which the recipe makes beside itself and removes, with\n"
         "# pluvaro.cfg as Pluvaro found it at the start; the picture is put beside the recipe "
         "as\n# " +
         pictureName + ", or, when that name is taken (by the picture kept with it), as\n# " +
         replay + ".png, then " + replay + "-2.png, and so on.\n";
}

std::string recipeScript(const SessionRecipe& recipe, const std::string& pictureName,
                         const std::optional<std::string>& simulator) {
  const SessionRecord& record = recipe.record;
  const std::string stem = pictureStem(pictureName);
  bool approximate = false;
  std::string script =
      "#!/bin/sh\n"
      "# The recipe of " +
      pictureName +
      ": pluvaro-sim draws that screen again, as Pluvaro\n"
      "# showed it when Ctrl+F6 was pressed. Arguments given to it are passed on to pluvaro-sim\n"
      "# after its own: `sh " +
      stem +
      ".sh --movie growth.gif` makes a film of the session in the\n"
      "# current directory, and a later --until lets it run on.\n" +
      placementNotes(pictureName) +
      "set -e\n"
      "sim=" +
      shellWord(simulator.value_or("pluvaro-sim")) + "\n";
  // A simulator that has since moved or lost its execute permission falls back to the name looked
  // up on the PATH.
  if (simulator) script += "[ -x \"$sim\" ] || sim=pluvaro-sim\n";
  // Checked before the folder is made, so that a recipe without a simulator leaves nothing behind.
  script += findingTheSimulator;
  // makingTheFolder names its folder after $replay and placingThePicture reads both, so they are
  // set ahead of those pieces.
  script += "picture=" + shellWord(pictureName) +
            " replay=" + shellWord(stem + std::string(replaySuffix)) + "\n";
  // Under set -e a failing mkdir ends the recipe before the trap is set, so a folder that was
  // already there is not removed.
  script += makingTheFolder;
  // Goes before approximationNotes, which needs the flag this call may raise.
  script += settingsLines(record.startupSettings(), approximate);
  script += approximationNotes(record, pictureName, approximate);

  const SimCommandLine line = recipeCommandLine(recipe, pictureName);
  // One event of the session a line.
  script += "\"$sim\" --dir \"$work\" " + words(line.setup) + " \\\n";
  // Each line ends in a backslash that joins it to the next, so no comment or blank line may come
  // between them.
  for (const SimArgument& event : line.events) script += "  " + words({event}) + " \\\n";
  // The user's arguments come last, after the recipe's own, and "$@" keeps each as one word. When
  // pluvaro-sim fails, exit passes its status on and no picture is placed.
  script += "  " + wordsInWork(line.ending) + " \"$@\" || exit\n";
  script += placingThePicture;
  return script;
}

}  // namespace pluvaro
