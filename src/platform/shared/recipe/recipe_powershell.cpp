#include "platform/shared/recipe/recipe_powershell.hpp"

#include <cstdint>

#include "config/config_file_name.hpp"
#include "platform/shared/recipe/recipe_script.hpp"

namespace pluvaro {
namespace {

// The length of the single quote at `at` in `word`, 0 when there is none there: ' or one of
// the typographic single quotes U+2018 to U+201B (E2 80 98 to E2 80 9B in UTF-8), each of which
// PowerShell takes for the end of a single-quoted string.
std::size_t singleQuoteAt(const std::string& word, std::size_t at) {
  if (word[at] == '\'') return 1;
  if (word.compare(at, 2, "\xE2\x80") != 0 || at + 2 >= word.size()) return 0;
  const auto last = static_cast<std::uint8_t>(word[at + 2]);
  return last >= 0x98 && last <= 0x9B ? 3 : 0;
}

// The words of `arguments`, the shot's file as $picture in the folder $work.
std::string words(const std::vector<SimArgument>& arguments) {
  std::string text;
  for (const SimArgument& argument : arguments) {
    if (!text.empty()) text += ' ';
    text += powerShellWord(std::string(argument.option));
    if (argument.option == "--shot") {
      const std::string_view value = argument.value;
      text += " (" + powerShellWord(std::string(value.substr(0, value.find('=') + 1))) +
              " + [IO.Path]::Combine($work, $picture))";
    } else if (!argument.value.empty()) {
      text += ' ' + powerShellWord(argument.value);
    }
  }
  return text;
}

// The bytes as a PowerShell byte array: [byte[]]@(32,49,50,0,...), @() when there are none.
std::string byteArray(const std::string& bytes) {
  std::string array = "[byte[]]@(";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) array += ',';
    array += std::to_string(static_cast<unsigned char>(bytes[i]));
  }
  return array + ")";
}

std::string settingsLines(const StartupSettings& settings, bool& approximate) {
  if (!settings.unreadable.empty() || !settings.bytes) return settingsNotes(settings, approximate);
  std::string lines =
      "# pluvaro.cfg as Pluvaro found it at the start (" + std::to_string(settings.bytes->size()) +
      " bytes).\n" + "$settings = [IO.Path]::Combine($work, " + powerShellWord(configFileName) +
      ")\n" + "[IO.File]::WriteAllBytes($settings, " + byteArray(*settings.bytes) + ")\n";
  if (settings.readOnly) {
    lines +=
        "# It could not be written to.\n"
        "Set-ItemProperty -LiteralPath $settings -Name IsReadOnly -Value $true\n";
  }
  return lines;
}

// The pluvaro-sim.exe on the PATH; without one the recipe says where it comes from, in one line.
constexpr std::string_view simulatorOnPath =
    R"($sim = 'pluvaro-sim'
if (-not (Get-Command $sim -CommandType Application -ErrorAction SilentlyContinue)) {
  [Console]::Error.WriteLine('no pluvaro-sim.exe beside Pluvaro nor on the PATH: the installer of Pluvaro puts it beside pluvaro.exe')
  exit 127
}
)";

// pluvaro-sim.exe: `simulator` when it is there, else the one on the PATH.
std::string findingTheSimulator(const std::optional<std::string>& simulator) {
  if (!simulator) return std::string(simulatorOnPath);
  std::string lines = "$sim = " + powerShellWord(*simulator) +
                      "\nif (-not (Test-Path -LiteralPath $sim -PathType Leaf)) {\n";
  for (std::size_t at = 0; at < simulatorOnPath.size();) {
    const std::size_t end = simulatorOnPath.find('\n', at) + 1;
    lines += "  ";
    lines += simulatorOnPath.substr(at, end - at);
    at = end;
  }
  return lines + "}\n";
}

// The folder of the recipe ($here) and the folder of its own where pluvaro-sim runs ($work),
// removed however the recipe ends but when the picture cannot leave it.
constexpr std::string_view makingTheFolder = R"($here = $PSScriptRoot
$work = [IO.Path]::Combine($here, $replay + '.' + [IO.Path]::GetRandomFileName())
[void][IO.Directory]::CreateDirectory($work)
$keep = $false
try {
)";

// The picture beside the recipe, under the first free one of its names. File.Move makes a name
// only where there is none, so that no file is ever replaced; where it cannot make one, the
// picture stays in its folder.
constexpr std::string_view placingThePicture = R"(if ($LASTEXITCODE -ne 0) { exit $LASTEXITCODE }
$drawn = [IO.Path]::Combine($work, $picture)
if (-not [IO.File]::Exists($drawn)) { exit 0 }
$name = $picture
for ($replays = 1; ; $replays++) {
  $target = [IO.Path]::Combine($here, $name)
  try {
    [IO.File]::Move($drawn, $target)
    break
  } catch {
    if (-not ([IO.File]::Exists($target) -or [IO.Directory]::Exists($target))) {
      $keep = $true
      [Console]::Error.WriteLine('cannot put the picture beside the recipe: it is in ' + $work)
      exit 1
    }
  }
  $name = $replay + '.png'
  if ($replays -gt 1) { $name = $replay + '-' + $replays + '.png' }
}
[Console]::Out.WriteLine('drew ' + $target)
} finally {
  if (-not $keep) { Remove-Item -LiteralPath $work -Recurse -Force }
}
)";

}  // namespace

std::string powerShellWord(const std::string& word) {
  std::string quoted = "'";
  for (std::size_t at = 0; at < word.size();) {
    const std::size_t quote = singleQuoteAt(word, at);
    const std::size_t length = quote == 0 ? 1 : quote;
    quoted.append(word, at, length);
    // A quote written twice is one quote of the word.
    if (quote != 0) quoted.append(word, at, length);
    at += length;
  }
  return quoted + "'";
}

std::string recipePowerShell(const SessionRecipe& recipe, const std::string& pictureName,
                             const std::optional<std::string>& simulator) {
  const SessionRecord& record = recipe.record;
  bool approximate = false;
  std::string script = "# The recipe of " + pictureName +
                       ": pluvaro-sim draws that screen again, as Pluvaro\n"
                       "# showed it when Ctrl+F6 was pressed. Arguments given to it are passed "
                       "on to pluvaro-sim\n"
                       "# after its own (a later --until lets it run on).\n" +
                       placementNotes(pictureName) + "$ErrorActionPreference = 'Stop'\n";
  script += findingTheSimulator(simulator);
  script += "$picture = " + powerShellWord(pictureName) + "\n";
  script +=
      "$replay = " + powerShellWord(pictureStem(pictureName) + std::string(replaySuffix)) + "\n";
  script += makingTheFolder;
  script += settingsLines(record.startupSettings(), approximate);
  script += approximationNotes(record, pictureName, approximate);

  const SimCommandLine line = recipeCommandLine(recipe, pictureName);
  // One event of the session a line.
  script += "& $sim '--dir' $work " + words(line.setup) + " `\n";
  for (const SimArgument& event : line.events) script += "  " + words({event}) + " `\n";
  script += "  " + words(line.ending) + " @args\n";
  script += placingThePicture;
  return script;
}

}  // namespace pluvaro
