// The web page's replay link over arbitrary bytes: the fragment of an address, which anyone can
// send. A refusal is one line of text. A fragment that reads as a session is written again as a
// fragment, which must read as the same session, settings and end. Both recipes of that session
// (the POSIX shell's and PowerShell's) are written as lines of plain text, and the pluvaro-sim
// command line they run must read back as the same session too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_text.hpp"
#include "platform/shared/pacing/session_record.hpp"
#include "platform/shared/recipe/recipe_powershell.hpp"
#include "platform/shared/recipe/recipe_script.hpp"
#include "platform/shared/recipe/replay_link.hpp"
#include "platform/shared/session/sim_options.hpp"
#include "services/message_text.hpp"

namespace {

using namespace pluvaro;

const std::string pictureName = "replay.png";

[[noreturn]] void fault(const std::string& what, std::string_view fragment) {
  std::fprintf(stderr, "replay_fragment_fuzz: %s (fragment %s)\n", what.c_str(),
               quotedForMessage(fragment).c_str());
  std::abort();
}

bool sameSession(const SessionRecord& a, const SessionRecord& b) {
  return a.startOfDayMicros() == b.startOfDayMicros() && a.startCostNanos() == b.startCostNanos() &&
         a.events() == b.events() && a.fastestFromNanos() == b.fastestFromNanos() &&
         a.complete() == b.complete();
}

// Whether `script`, which a recipe's command line was read as, plays `recipe` again.
bool playsRecipe(const SimScript& script, const SessionRecipe& recipe) {
  const SessionRecord& record = recipe.record;
  if (script.startOfDayMicros != record.startOfDayMicros() ||
      script.costNanos != record.startCostNanos() || script.stopNanos != recipe.untilNanos ||
      script.events != record.events() || script.shots.size() != 1 ||
      script.shots[0].atNanos != recipe.shotAtNanos ||
      script.shots[0].file.filename() != pictureName) {
    return false;
  }
  return true;
}

std::vector<std::string> argumentsOf(const SimCommandLine& line) {
  std::vector<std::string> arguments;
  for (const auto* group : {&line.setup, &line.events, &line.ending}) {
    for (const SimArgument& argument : *group) {
      arguments.emplace_back(argument.option);
      if (!argument.value.empty()) arguments.push_back(argument.value);
    }
  }
  return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view fragment(reinterpret_cast<const char*>(data), size);
  const Result<ReplayLink> link = readReplayFragment(fragment);
  if (!link) {
    if (!fuzz::oneLineOfText(link.error()))
      fault("a refusal that is not one line of text", fragment);
    return 0;
  }

  SessionRecipe recipe;
  recipe.record = link->session;
  StartupSettings settings;
  settings.bytes = link->settings;
  recipe.record.setStartupSettings(settings);
  recipe.shotAtNanos = link->endNanos;
  recipe.untilNanos = link->endNanos;
  const std::string written = replayFragment(recipe);
  const Result<ReplayLink> again = readReplayFragment(written);
  if (!again) fault("the written fragment does not read: " + again.error(), fragment);
  if (again->settings != link->settings) fault("the settings read back are others", fragment);
  if (again->endNanos != link->endNanos) fault("the end read back is another", fragment);
  if (!sameSession(again->session, link->session)) {
    fault("the session read back is another: " + written, fragment);
  }

  if (missingRecipeReason(recipe)) fault("no recipe for a session read from a link", fragment);
  const std::string script = recipeScript(recipe, pictureName, std::nullopt);
  const std::string powerShell = recipePowerShell(recipe, pictureName, "pluvaro-sim.exe");
  // The settings' bytes and the keys are written as escapes and names.
  if (!fuzz::linesOfText(script) || !fuzz::linesOfText(powerShell)) {
    fault("a recipe that is not plain text", fragment);
  }
  const std::vector<std::string> words = argumentsOf(recipeCommandLine(recipe, pictureName));
  const Result<SimOptions> replay = parseSimOptions({words.begin(), words.end()});
  if (!replay) fault("the recipe's command line does not read: " + replay.error(), fragment);
  if (!playsRecipe(replay->script, recipe)) {
    fault("the recipe's command line plays another session", fragment);
  }
  return 0;
}
