/*
 * Builds the PowerShell text of a recipe as one string, from top to bottom: a refusal to run where
 * a settings file exists, the lines that recreate that file, the notes on accuracy, and the call
 * of the simulator. The settings notes, the accuracy notes and the command line come from the
 * functions shared with the shell recipe; only quoting and syntax are done here. A flag for
 * approximate replay passes from the settings step to the notes, so those two steps must keep
 * their order.
 */
#include "platform/shared/recipe/recipe_powershell.hpp"

#include <filesystem>

#include "config/config_file_name.hpp"
#include "platform/shared/recipe/recipe_script.hpp"

namespace pluvaro {
namespace {

// An empty value means an option that stands alone, so no word is written for it.
std::string words(const std::vector<SimArgument>& arguments) {
  std::string text;
  for (const SimArgument& argument : arguments) {
    if (!text.empty()) text += ' ';
    text += powerShellWord(std::string(argument.option));
    if (!argument.value.empty()) text += ' ' + powerShellWord(argument.value);
  }
  return text;
}

// The bytes as a PowerShell byte array: [byte[]](32,49,50,0,...).
std::string byteArray(const std::string& bytes) {
  std::string array = "[byte[]](";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) array += ',';
    // Without the cast, a byte such as 0xFF would come out as -1 where char is signed.
    array += std::to_string(static_cast<unsigned char>(bytes[i]));
  }
  return array + ")";
}

std::string settingsLines(const StartupSettings& settings, bool& approximate) {
  if (!settings.unreadable.empty() || !settings.bytes) return settingsNotes(settings, approximate);
  const std::string file = powerShellWord(configFileName);
  // .NET resolves relative paths against the process's directory, which PowerShell's Set-Location
  // does not change, so the full path is built from Get-Location.
  std::string lines = "# pluvaro.cfg as Pluvaro found it at the start (" +
                      std::to_string(settings.bytes->size()) + " bytes).\n" +
                      "[IO.File]::WriteAllBytes((Join-Path (Get-Location) " + file + "), " +
                      byteArray(*settings.bytes) + ")\n";
  if (settings.readOnly) {
    lines += "# It could not be written to.\nSet-ItemProperty -LiteralPath " + file +
             " -Name IsReadOnly -Value $true\n";
  }
  return lines;
}

}  // namespace

// Inside single quotes PowerShell expands nothing, so the quote itself is the one character to
// treat: it's becomes 'it''s'.
std::string powerShellWord(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

std::string recipePowerShell(const SessionRecipe& recipe, const std::string& pictureName,
                             const std::optional<std::string>& simulator) {
  const SessionRecord& record = recipe.record;
  const std::string file = powerShellWord(configFileName);
  bool approximate = false;
  std::string script =
      "# The recipe of " + pictureName +
      ": pluvaro-sim draws that screen again, as Pluvaro\n"
      "# showed it when Ctrl+F6 was pressed. Run it in an empty folder: it writes pluvaro.cfg\n"
      "# there as Pluvaro found it at the start, then the picture. Arguments given to it are\n"
      "# passed on to pluvaro-sim after its own (a later --until lets it run on).\n"
      "$ErrorActionPreference = 'Stop'\n"
      "if (Test-Path -LiteralPath " +
      file +
      ") {\n"
      "  Write-Error \"there is a pluvaro.cfg here already; run this recipe in an empty folder\"\n"
      "  exit 1\n"
      "}\n";
  // May set `approximate`, which the notes on the next line read.
  script += settingsLines(record.startupSettings(), approximate);
  script += approximationNotes(record, pictureName, approximate);

  const SimCommandLine line = recipeCommandLine(recipe, pictureName);
  script += "$sim = " + powerShellWord(simulator.value_or("pluvaro-sim")) + "\n";
  // The recorded path may not exist where the script is run; the name alone is then looked up on
  // PATH.
  if (simulator) script += "if (-not (Test-Path -LiteralPath $sim)) { $sim = 'pluvaro-sim' }\n";
  // One event of the session a line.
  script += "& $sim " + words(line.setup) + " `\n";
  // The backtick at the end of a line continues the command, so the line with the ending has to
  // come last and carries none. @args follows the recipe's own arguments.
  for (const SimArgument& event : line.events) script += "  " + words({event}) + " `\n";
  script += "  " + words(line.ending) + " @args\n";
  script += "exit $LASTEXITCODE\n";
  return script;
}

}  // namespace pluvaro
