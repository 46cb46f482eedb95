/*
 * Turns the host's microsecond clocks into timer ticks and runs the two paths that interrupt the
 * logic: events and failures. When the attention flag is up, checkEvents calls attend, which
 * serves the host, advances the timer state and may throw TimerDelivery. A failure given to check
 * reaches trapFailure, which acts by the trap in force, or ends the program through ProgramEnd if
 * an earlier failure is still being handled. The host is handed the attention flag, keys and
 * screen at construction.
 */
#include "services/machine.hpp"

#include <cmath>
#include <string>

#include "services/clock_units.hpp"
#include "services/unwind.hpp"

namespace pluvaro {
namespace {

// The PC timer runs at 1193182 Hz and ticks every 65536 of its cycles.
constexpr std::uint64_t timerHertz = 1'193'182;
constexpr std::uint64_t cyclesPerTick = 65'536;
constexpr std::uint64_t microsPerTickUnit = cyclesPerTick * 1'000'000;

// floor(micros * 1193182 / 65536000000), exact for every 64-bit input: whole multiples of
// 65536000000 us are exactly 1193182 ticks each, and the rest is small enough not to overflow.
std::uint64_t ticksFromMicros(std::uint64_t micros) {
  const std::uint64_t wholeUnits = micros / microsPerTickUnit;
  const std::uint64_t rest = micros % microsPerTickUnit;
  // One second: 1000000 * 1193182 / 65536000000 is 18.2, so 18 ticks.
  return wholeUnits * timerHertz + rest * timerHertz / microsPerTickUnit;
}

// Bit n stands for mode n; a host showing only 7 and 13 gives 1 + 128 + 8192 = 8321.
std::uint32_t modeBits(const Host& host) {
  std::uint32_t bits = 1u;  // text mode 0
  for (int mode = 7; mode <= 13; ++mode) {
    if (host.canShowMode(mode)) bits |= 1u << mode;
  }
  return bits;
}

}  // namespace

// Uses the parameter, not host_: screen is declared before host_ and so is initialised first.
Machine::Machine(Host& host) : screen(modeBits(host)), host_(host) {
  host_.attach(HostLink{attention_, keys, screen});
}

std::uint64_t Machine::ticksSinceMidnight() const {
  return ticksFromMicros(host_.timeOfDayMicros() % microsPerDay);
}

std::uint64_t Machine::monotonicTicks() const {
  return ticksFromMicros(host_.monotonicMicros());
}

float clockReading(std::uint64_t hundredthsSinceMidnight) {
  return static_cast<float>(static_cast<double>(hundredthsSinceMidnight) / 100.0);
}

float Machine::clockSeconds() {
  host_.beforeTimedOperation();
  // The time of day in whole hundredths as the PC's clock keeps it: the hundredths reached at
  // the last tick (a day has fewer than 1573043 ticks, so the product stays far below 2^64).
  const std::uint64_t ticks = ticksSinceMidnight();
  // Tick 18 gives 18 * 6553600 / 1193182 = 98 hundredths, so one second after midnight still reads
  // 0.98.
  return clockReading(ticks * cyclesPerTick * 100 / timerHertz);
}

ErrorCode Machine::armTimerEvent(std::int32_t seconds, TimerAction action) {
  // Refused before anything changes, so a timer already armed keeps running.
  if (seconds < 1 || seconds > 86'400) return ErrorCode::IllegalFunctionCall;
  timer = nextTimerState(timer, {.what = TimerHappening::Armed,
                                 .now = monotonicTicks(),
                                 .seconds = seconds,
                                 .action = action})
              .event;
  host_.timerArmed(action);
  // A pending expiry is delivered at the next step boundary.
  if (timer.due) attention_.store(true, std::memory_order_relaxed);
  return ErrorCode::None;
}

void Machine::attend() {
  // Cleared before the host is served: a request raised during service then survives to the next
  // check, where clearing afterwards would lose it.
  attention_.store(false, std::memory_order_relaxed);
  host_.service();
  const TimerOutcome outcome = nextTimerState(timer, {.what = TimerHappening::StepBoundary,
                                                      .now = monotonicTicks(),
                                                      .trapHandling = trap.handling});
  // Stored before the throw, which would otherwise leave the old state in place.
  timer = outcome.event;
  if (outcome.deliver) throw TimerDelivery{timer.action};
}

void Machine::reportUntrapped(ErrorCode code, const std::string& detail) {
  std::string report = "pluvaro: ";
  report += errorCodeText(code);
  report += " (error " + std::to_string(static_cast<int>(code)) + ")";
  if (!detail.empty()) report += ": " + detail;
  report += ", while handling an earlier failure; stopping.";
  throw ProgramEnd{1, report, code};
}

void Machine::trapFailure(ErrorCode code, const std::string& detail) {
  if (trap.handling) reportUntrapped(code, detail);
  switch (trap.inForce) {
    case ErrorTrap::WriteDefaults:
      // Set during the action so that a failure inside it ends the program instead of starting the
      // action again.
      trap.handling = true;
      if (trapActions_ != nullptr) trapActions_->writeDefaultSettings();
      trap.handling = false;
      break;
    case ErrorTrap::VideoMessage:
      // Not cleared in this case: while it stays set, the next failure goes to reportUntrapped.
      trap.handling = true;
      if (trapActions_ != nullptr) trapActions_->showVideoMessage();
      break;
    case ErrorTrap::IgnoreErrors:
      // The logic carries on; check returns false, so store leaves its target unchanged.
      host_.failureSkipped(code, detail);
      break;
  }
}

const char* errorCodeText(ErrorCode code) {
  switch (code) {
    case ErrorCode::None:
      return "no failure";
    case ErrorCode::IllegalFunctionCall:
      return "illegal function call";
    case ErrorCode::Overflow:
      return "overflow";
    case ErrorCode::DivisionByZero:
      return "division by zero";
    case ErrorCode::TypeMismatch:
      return "type mismatch";
    case ErrorCode::BadFileNumber:
      return "bad file number";
    case ErrorCode::FileNotFound:
      return "file not found";
    case ErrorCode::DeviceIoError:
      return "device I/O error";
    case ErrorCode::DiskFull:
      return "disk full";
    case ErrorCode::PermissionDenied:
      return "permission denied";
    case ErrorCode::PathFileAccessError:
      return "path/file access error";
  }
  return "unknown failure";
}

}  // namespace pluvaro
