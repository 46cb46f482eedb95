#pragma once
// What a paced host's session did to the emulated PC, written down so that the simulated PC can
// run it again: the time of day at the start, the cost at the start, every key typed (with the
// emulated moment of the key poll that receives it), every change of speed and every jump of the
// clock, and the settings file the program found at the start.
//
// The record is bounded: a session may run for weeks, and its jumps alone (a machine that cannot
// keep up drops a debt up to four times a second) would grow it without limit. It keeps at most
// `maxEvents` keys, changes and jumps together, 16 bytes each (with the vectors' spare room at
// most 512 KiB); a session that outgrows that
// stops being recorded and is marked incomplete, since a recipe that left events out would draw
// another picture. A recipe of that many events would also be a command line near the system's
// limit on arguments.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/shared/session/session_events.hpp"
#include "platform/shared/session/startup_settings.hpp"
#include "services/keys.hpp"

namespace pluvaro {

class SessionRecord {
 public:
  static constexpr std::size_t maxEvents = 16'384;

  void start(std::uint64_t startOfDayMicros, std::uint64_t costNanos);
  void setStartupSettings(StartupSettings settings) { settings_ = std::move(settings); }
  // The session was shown from the restart of this picture of the sequence on (its --begin).
  void setBeganAtPicture(int picture) { beganAtPicture_ = picture; }

  // A key typed for the program; its moment is given by the next stampKeys.
  void addKey(KeyText key);
  // The keys typed since the last stamp are received by the poll at `atNanos`.
  void stampKeys(std::uint64_t atNanos);
  // The speed changed: from `change.atNanos` on each charge costs `change.costNanos`; 0 for the
  // fastest step, whose cost is settled when it ends (settleFastest). Changes at one moment
  // leave the last.
  void addCostChange(CostChange change);
  // The fastest step, entered at the last change, has run `charges` charges up to `nowNanos`:
  // its cost becomes their average duration, with which the simulated PC comes near it.
  void settleFastest(std::uint64_t nowNanos, std::uint64_t charges);
  void addJump(ClockJump jump);

  std::uint64_t startOfDayMicros() const { return startOfDayMicros_; }
  std::uint64_t startCostNanos() const { return startCostNanos_; }
  const StartupSettings& startupSettings() const { return settings_; }
  std::optional<int> beganAtPicture() const { return beganAtPicture_; }
  const SessionEvents& events() const { return events_; }
  // The moment the session first went to the fastest step, from which it is approximate.
  std::optional<std::uint64_t> fastestFromNanos() const { return fastestFrom_; }
  // False once the session outgrew the record.
  bool complete() const { return complete_; }

 private:
  bool roomForOneMore();

  std::uint64_t startOfDayMicros_ = 0;
  std::uint64_t startCostNanos_ = defaultCostNanos;
  StartupSettings settings_;
  std::optional<int> beganAtPicture_;
  SessionEvents events_;
  std::size_t unstampedKeys_ = 0;  // the last ones of events_.keys
  std::optional<std::uint64_t> fastestFrom_;
  bool complete_ = true;
};

// The recipe of the screen at a moment: the session up to then, and where the simulated PC is to
// take its picture and stop.
struct SessionRecipe {
  SessionRecord record;
  std::uint64_t shotAtNanos = 0;  // the moment of the last key poll or clock reading
  std::uint64_t untilNanos = 0;   // the next one: just after the shot
  bool graphics = true;           // the display showed every graphics mode (else none)
};

}  // namespace pluvaro
