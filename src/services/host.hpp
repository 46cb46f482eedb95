#pragma once
// What the services need from the machine below them: a display to present to, keys, the time
// of day and a monotonic clock. Two hosts implement it: the paced host (PacedHost), which runs
// the program on the emulated PC over one device per platform (the window, the terminal, the
// screen saver, the web page), and the simulated PC of pluvaro-sim (SimHost).
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "services/failure.hpp"
#include "services/keys.hpp"
#include "services/timer_event.hpp"

namespace pluvaro {

class Screen;

// What a host may touch of the services once attached: it raises `attention` whenever the next
// step-boundary check should call Host::service (a tick, a frame to present, input waiting),
// pushes typed keys into `keys`, and reads `screen` to present or snapshot it.
struct HostLink {
  std::atomic<bool>& attention;
  KeyQueue& keys;
  const Screen& screen;
};

class Host {
 public:
  virtual ~Host() = default;

  virtual void attach(HostLink link) = 0;
  // Called by the machine as it goes: from then on the host must not touch the link. Hosts that
  // serve it from another thread stop doing so here; the terminal restores itself.
  virtual void detach() {}
  // Whether the display can show graphics mode `mode` (7 to 13). Text mode 0 is always there.
  virtual bool canShowMode(int mode) const = 0;
  // Called at the start of every key poll and clock reading, before they do their work. The
  // simulated PC spends its virtual time here, the paced host charges its emulated PC.
  virtual void beforeTimedOperation() = 0;
  // Called on the logic's thread from the slow path of the step-boundary check after attention
  // was raised: pump input, present the screen when it changed. May throw ProgramEnd to end the
  // program in order (window closed, signal, the simulated run's stop time).
  virtual void service() = 0;
  // Microseconds since local midnight.
  virtual std::uint64_t timeOfDayMicros() = 0;
  // Microseconds on a clock that never goes back and does not wrap at midnight.
  virtual std::uint64_t monotonicMicros() = 0;
  // Called once per pass of a waiting loop: real hosts sleep briefly so waiting costs no CPU.
  virtual void idle() = 0;
  // A failure that the error trap in force skipped: the program goes on as if the operation had
  // not been asked for and says nothing, but the host may tell the user (a save of the settings
  // that did not reach the disk, say). Called on the logic's thread, in the middle of a step.
  virtual void failureSkipped(ErrorCode code, const std::string& detail) {
    (void)code;
    (void)detail;
  }
  // A save of the settings is about to write over records (numbers 1 to 7, in order) that another
  // program, a second copy in the same folder say, has changed in the file since this one last
  // read or wrote them. The save goes on as the program makes it; the host may tell the user
  // that the other program's values are being replaced. Called on the logic's thread.
  virtual void settingsOverwritten(const std::vector<int>& records) { (void)records; }
  // The timer event was armed with `action`; with TimerAction::PeriodicRestart a picture's
  // restart has begun, which a host counts to know which picture of the sequence it shows.
  // Called on the logic's thread.
  virtual void timerArmed(TimerAction action) { (void)action; }
};

}  // namespace pluvaro
