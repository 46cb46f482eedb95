// pluvaro-sim's script values and command line over arbitrary bytes. The input is split at its
// NUL bytes into arguments. Each argument is read as every kind of script value (seconds, a cost,
// thousandths, a time of day, a key name); whatever reads must lie in its range and read back the
// same from the text written for it. The arguments together are read as a command line; one
// that reads is written back and must read again as the same command line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/script_values.hpp"
#include "platform/sim/sim_options.hpp"

namespace {

[[noreturn]] void fault(const std::string& what, std::string_view input) {
  std::fprintf(stderr, "sim_script_fuzz: %s (argument \"%.*s\")\n", what.c_str(),
               static_cast<int>(input.size()), input.data());
  std::abort();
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start <= input.size();) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    arguments.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  // A run of a thousand arguments says no more than a few.
  if (arguments.size() > 64) return 0;
  for (const std::string& argument : arguments) checkValues(argument);

  const auto parsed = pluvaro::parseSimOptions(views(arguments));
  if (!parsed) return 0;
  const std::vector<std::string> written = argumentsOf(pluvaro::simCommandLine(*parsed));
  const auto again = pluvaro::parseSimOptions(views(written));
  if (!again) fault("the written command line does not read: " + again.error(), input);
  if (argumentsOf(pluvaro::simCommandLine(*again)) != written) {
    fault("the written command line reads as another", input);
  }
  return 0;
}
