#pragma once
// The two ways control leaves whatever runs: the timer event's delivery, which unwinds to the
// program's top-level trampoline, and the end of the program. Both are thrown only at step
// boundaries (or, for the end, from an operation that ends the program) and are never caught
// anywhere but at the top.
#include <string>

#include "services/failure.hpp"
#include "services/timer_event.hpp"

namespace pluvaro {

struct TimerDelivery {
  TimerAction action;
};

struct ProgramEnd {
  int exitStatus;
  std::string report;  // printed on standard error once the host has shut down; empty when orderly
  // The failure that the report tells of, for a host that explains it to the user.
  ErrorCode failure = ErrorCode::None;
};

}  // namespace pluvaro
