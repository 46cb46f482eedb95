// pluvaro-sim's script values and command line over arbitrary bytes. The input is split at its
// NUL bytes into arguments. Each argument is read as every kind of script value (seconds, a cost,
// thousandths, a time of day, a key name); whatever reads must lie in its range and read back the
// same from the text written for it. The arguments together are read as a command line; one
// that reads is written back and must read again as the same command line, and its script runs
// the program on the simulated PC for a short while: its start, keys, speeds, jumps and timed
// screenshots (written into a scratch directory, not where the input names them; its --dir, end
// shots and film are left out), cut short. The run must end without an error report, with every
// screenshot it reached written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/program.hpp"
#include "fuzz_arguments.hpp"
#include "fuzz_scratch.hpp"
#include "platform/shared/session/script_values.hpp"
#include "platform/shared/session/sim_options.hpp"
#include "platform/sim/sim_host.hpp"
#include "services/message_text.hpp"

namespace {

// The passes (key polls and clock readings) a run may take at most at its cheapest cost, and the
// virtual time it may last: under a tenth of a second of the fuzzer's time.
constexpr std::uint64_t maxPasses = 20'000;
constexpr std::uint64_t maxRunNanos = 60 * pluvaro::nanosPerSecond;

[[noreturn]] void fault(const std::string& what, std::string_view input) {
  pluvaro::fuzz::fault("sim_script_fuzz", what + " (in " + pluvaro::quotedForMessage(input) + ")");
}

void checkValues(std::string_view text) {
  using namespace pluvaro;
  if (const std::optional<std::uint64_t> nanos = parseScriptSeconds(text)) {
    if (*nanos > maxScriptSeconds * nanosPerSecond) fault("seconds beyond the largest", text);
    if (parseScriptSeconds(scriptSecondsText(*nanos)) != nanos) fault("seconds round trip", text);
  }
  if (const std::optional<std::uint64_t> cost = parseScriptCost(text)) {
    if (*cost == 0 || *cost > maxScriptCostNanos) fault("a cost out of range", text);
    if (parseScriptCost(scriptCostText(*cost)) != cost) fault("cost round trip", text);
  }
  if (const std::optional<std::uint64_t> thousandths = parseThousandths(text)) {
    if (parseThousandths(thousandthsText(*thousandths)) != thousandths) {
      fault("thousandths round trip", text);
    }
  }
  if (const std::optional<std::uint64_t> micros = parseTimeOfDay(text)) {
    if (*micros >= microsPerDay) fault("a time of day past midnight", text);
    const std::optional<std::uint64_t> again = parseTimeOfDay(timeOfDayText(*micros));
    if (again != *micros / 10'000 * 10'000) fault("time of day round trip", text);
  }
  if (const std::optional<KeyText> key = keyNamed(text)) {
    if (keyNamed(keyName(*key)) != key) fault("key name round trip", text);
  }
}

std::vector<std::string> argumentsOf(const pluvaro::SimCommandLine& line) {
  std::vector<std::string> arguments;
  for (const auto* group : {&line.setup, &line.events, &line.ending}) {
    for (const pluvaro::SimArgument& argument : *group) {
      arguments.emplace_back(argument.option);
      if (!argument.value.empty()) arguments.push_back(argument.value);
    }
  }
  return arguments;
}

std::vector<std::string_view> views(const std::vector<std::string>& texts) {
  return {texts.begin(), texts.end()};
}

// Runs the program on `script`, cut short, in the scratch directory on a fresh pluvaro.cfg.
void simulate(pluvaro::SimScript script, std::string_view input) {
  using namespace pluvaro;
  std::uint64_t cheapest = script.costNanos;
  for (const CostChange& change : script.events.costChanges)
    cheapest = std::min(cheapest, change.costNanos);
  script.stopNanos = std::min({script.stopNanos, maxRunNanos, cheapest * maxPasses});
  for (std::size_t i = 0; i < script.shots.size(); ++i) {
    script.shots[i].file = "shot" + std::to_string(i) + ".png";
  }
  fuzz::enterScratch();
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::filesystem::remove_all(entry.path());
  }
  SimHost host(script);
  auto program = std::make_unique<Program>(host);
  const ProgramEnd end = runProgram(*program);
  if (!end.report.empty() || end.exitStatus != 0) {
    fault("the run ended with status " + std::to_string(end.exitStatus) + ": " + end.report, input);
  }
  const std::span<const ScheduledShot> notReached = host.shotsNotReached();
  for (const ScheduledShot& shot : script.shots) {
    const bool reached =
        std::none_of(notReached.begin(), notReached.end(),
                     [&](const ScheduledShot& other) { return other.file == shot.file; });
    if (std::filesystem::exists(shot.file) != reached) {
      fault("screenshot " + shot.file.string() + " written though not reached, or not written",
            input);
    }
  }
  fuzz::leaveScratch();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  pluvaro::fuzz::keepStartingDirectory(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> arguments = pluvaro::fuzz::argumentsAtNuls(input);
  // A run of a thousand arguments says no more than a few.
  if (arguments.size() > 64) return 0;
  for (const std::string_view argument : arguments) checkValues(argument);

  const auto parsed = pluvaro::parseSimOptions(arguments);
  if (!parsed) return 0;
  const std::vector<std::string> written = argumentsOf(pluvaro::simCommandLine(*parsed));
  const auto again = pluvaro::parseSimOptions(views(written));
  if (!again) fault("the written command line does not read: " + again.error(), input);
  if (argumentsOf(pluvaro::simCommandLine(*again)) != written) {
    fault("the written command line reads as another", input);
  }
  simulate(parsed->script, input);
  return 0;
}
