#include "platform/shared/recipe/replay_link.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/shared/pacing/pc_speed.hpp"
#include "platform/shared/recipe/recipe_script.hpp"
#include "platform/shared/session/script_values.hpp"
#include "platform/shared/session/sim_options.hpp"
#include "services/message_text.hpp"

namespace pluvaro {
namespace {

constexpr std::string_view settingsName = "cfg";
// pluvaro-sim's options that a link may hold: what makes the session, not where files go.
// The page shows every graphics mode, so --no-graphics has no place in a link.
constexpr std::array<std::string_view, 6> sessionOptions = {"start", "cost-us", "key",
                                                            "type",  "jump",    "until"};

// '%', '&' and '=' must stay out of this set: the reader splits at '&' and '=' before it decodes.
bool unreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("-._~:").find(c) != std::string_view::npos;
}

std::string percentEncoded(std::string_view bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : bytes) {
    if (unreserved(c)) {
      text += c;
    } else {
      // Unsigned, so that the shift gives a valid index where char is signed: byte 0xE9 gives 14
      // and 9, written %E9.
      const auto code = static_cast<unsigned char>(c);
      text += '%';
      text += digits[code >> 4];
      text += digits[code & 15];
    }
  }
  return text;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> percentDecoded(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    // Both digits must be there: for "%4" the sum 0 + 2 reaches the size 2, and the text is
    // refused instead of read past its end.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return bytes;
}

// Why no host's session holds the costs of `script`, or nothing when one can: a poll costs from
// the quickest pass a machine makes at the fastest step to the slowest step's cost. Beyond those
// a replay would stand still for days per poll, or run so far behind the real time that it would
// not take a key for minutes.
std::optional<std::string> costOutOfReach(const SimScript& script) {
  std::vector<std::uint64_t> costs{script.costNanos};
  for (const CostChange& change : script.events.costChanges) costs.push_back(change.costNanos);
  for (const std::uint64_t cost : costs) {
    if (cost < quickestPassNanos || cost > slowestCostNanos) {
      return "cost-us: " + scriptCostText(cost) + " is not the cost of a poll at a speed a host " +
             "runs at (from " + scriptCostText(quickestPassNanos) + " to " +
             scriptCostText(slowestCostNanos) + " microseconds)";
    }
  }
  return std::nullopt;
}

// Why no host's session holds the clock jumps `jumps` (in time order), or nothing when one can.
// A host records a jump once the clock has landed from the one before, so that jumps never
// overlap; jumps that did could add up beyond any clock.
std::optional<std::string> jumpsOutOfReach(const std::vector<ClockJump>& jumps) {
  for (std::size_t i = 1; i < jumps.size(); ++i) {
    const ClockJump& before = jumps[i - 1];
    if (jumps[i].atNanos < before.atNanos + before.byNanos) {
      return "jump: the jump at " + scriptSecondsText(jumps[i].atNanos) +
             " s comes before the clock has landed from the one at " +
             scriptSecondsText(before.atNanos) + " s";
    }
  }
  return std::nullopt;
}

// The session of a simulated run's script, whose events are in time order, as a paced host
// would have recorded it.
Result<SessionRecord> sessionOf(const SimScript& script) {
  SessionRecord session;
  session.start(script.startOfDayMicros, script.costNanos);
  for (const TimedKey& key : script.events.keys) {
    session.addKey(key.key);
    session.stampKeys(key.atNanos);
  }
  for (const CostChange& change : script.events.costChanges) session.addCostChange(change);
  for (const ClockJump& jump : script.events.jumps) session.addJump(jump);
  if (!session.complete()) {
    return Failure{"more than " + std::to_string(SessionRecord::maxEvents) +
                   " keys, changes of speed and clock jumps"};
  }
  return session;
}

}  // namespace

std::string replayFragment(const SessionRecipe& recipe) {
  SimOptions replay = replayOf(recipe, {});
  // A link writes no file, so the shot goes and its moment becomes the stop time.
  replay.script.shots.clear();
  replay.script.stopNanos = recipe.shotAtNanos;
  const SimCommandLine line = simCommandLine(replay);
  std::string fragment;
  // A file that was there but empty still gives `cfg=`, which reads back differently from no `cfg`
  // at all.
  if (const std::optional<std::string>& bytes = recipe.record.startupSettings().bytes) {
    fragment = std::string(settingsName) + "=" + percentEncoded(*bytes);
  }
  for (const std::vector<SimArgument>* group : {&line.setup, &line.events, &line.ending}) {
    for (const SimArgument& argument : *group) {
      if (!fragment.empty()) fragment += '&';
      fragment += argument.option.substr(2);
      if (!argument.value.empty()) fragment += "=" + percentEncoded(argument.value);
    }
  }
  return fragment;
}

Result<ReplayLink> readReplayFragment(std::string_view fragment) {
  ReplayLink link;
  std::vector<std::string> words;
  while (!fragment.empty()) {
    const std::size_t end = std::min(fragment.find('&'), fragment.size());
    const std::string_view part = fragment.substr(0, end);
    fragment.remove_prefix(std::min(end + 1, fragment.size()));
    if (part.empty()) continue;
    const std::size_t equals = part.find('=');
    const std::string_view name = part.substr(0, equals);
    const std::optional<std::string> value =
        equals == std::string_view::npos ? std::string() : percentDecoded(part.substr(equals + 1));
    if (!value) return Failure{quotedForMessage(part) + " is not percent-encoded"};
    if (name == settingsName) {
      link.settings = *value;
      continue;
    }
    if (std::find(sessionOptions.begin(), sessionOptions.end(), name) == sessionOptions.end()) {
      return Failure{"unknown part " + quotedForMessage(name)};
    }
    words.push_back("--" + std::string(name));
    if (equals != std::string_view::npos) words.push_back(*value);
  }
  const std::vector<std::string_view> args(words.begin(), words.end());
  Result<SimOptions> options = parseSimOptions(args);
  if (!options) return Failure{options.error()};
  options->script.events = inTimeOrder(std::move(options->script.events));
  for (const std::optional<std::string>& beyond :
       {costOutOfReach(options->script), jumpsOutOfReach(options->script.events.jumps)}) {
    if (beyond) return Failure{*beyond};
  }
  Result<SessionRecord> session = sessionOf(options->script);
  if (!session) return Failure{session.error()};
  link.session = std::move(*session);
  link.endNanos = options->script.stopNanos;
  return link;
}

}  // namespace pluvaro
