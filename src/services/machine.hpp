#pragma once
// The PC that the logic runs on: its screen, keyboard, clock, timer event, random generator and
// the error trap in force, over one host. The logic calls these services directly; between every
// two of its steps it calls checkEvents, the single cheap test through which the timer event is
// delivered.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "services/error_trap.hpp"
#include "services/failure.hpp"
#include "services/host.hpp"
#include "services/keys.hpp"
#include "services/random.hpp"
#include "services/screen.hpp"
#include "services/timer_event.hpp"

namespace pluvaro {

// The clock's reading for a time of day in whole hundredths of a second: the nearest single.
float clockReading(std::uint64_t hundredthsSinceMidnight);

class Machine {
 public:
  explicit Machine(Host& host);
  ~Machine() { host_.detach(); }
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Screen screen;
  KeyQueue keys;
  RandomGenerator random;
  TimerEvent timer;
  ErrorTrapState trap;

  // The oldest waiting key, or the empty text at once. Never waits.
  KeyText pollKey() {
    host_.beforeTimedOperation();
    return keys.pop();
  }
  // Seconds since midnight, changing once per clock tick.
  float clockSeconds();
  // Arms the timer event: it falls due `seconds` from now and every `seconds` after.
  ErrorCode armTimerEvent(std::int32_t seconds, TimerAction action);

  // The step-boundary check. Delivers a due timer event by throwing TimerDelivery.
  void checkEvents() {
    if (attention_.load(std::memory_order_relaxed)) [[unlikely]]
      attend();
  }
  // The same check for a loop that keeps state of the services in registers: `handBack` puts it
  // back before the host is served or the event delivered.
  template <class HandBack>
  void checkEvents(HandBack&& handBack) {
    if (attention_.load(std::memory_order_relaxed)) [[unlikely]] {
      handBack();
      attend();
    }
  }

  // Hands a failure to the trap in force. Returns whether the operation succeeded, so that the
  // caller stores its result only then: `if (m.check(r)) target = r.value;`.
  bool check(ErrorCode code) {
    if (code == ErrorCode::None) [[likely]]
      return true;
    trapFailure(code, {});
    return false;
  }
  template <class T>
  bool check(const Checked<T>& result) {
    if (!result.failed()) [[likely]]
      return true;
    trapFailure(result.error, result.detail);
    return false;
  }
  template <class T, class Target>
  bool store(const Checked<T>& result, Target& target) {
    if (!check(result)) return false;
    target = static_cast<Target>(result.value);
    return true;
  }

  // One step of a procedure: the operation's outcome handed to the trap, then the step boundary.
  template <class Outcome>
  void step(const Outcome& outcome) {
    check(outcome);
    checkEvents();
  }
  // One step that stores a computed value (only when it succeeded), then the step boundary.
  template <class T, class Target>
  void stepStore(const Checked<T>& result, Target& target) {
    store(result, target);
    checkEvents();
  }

  // The program control provides the traps' actions while it runs; nullptr when it has ended.
  void setTrapActions(TrapActions* actions) { trapActions_ = actions; }
  // One pass of a waiting loop is over; real hosts sleep briefly here.
  void idle() { host_.idle(); }
  // A save is about to replace what another program wrote to these records; see Host.
  void settingsOverwritten(const std::vector<int>& records) { host_.settingsOverwritten(records); }

  // Tick counts of the PC timer (65536/1193182 s per tick).
  std::uint64_t ticksSinceMidnight() const;
  std::uint64_t monotonicTicks() const;

 private:
  void attend();
  [[noreturn]] void reportUntrapped(ErrorCode code, const std::string& detail);
  void trapFailure(ErrorCode code, const std::string& detail);

  Host& host_;
  TrapActions* trapActions_ = nullptr;
  std::atomic<bool> attention_{false};
};

}  // namespace pluvaro
