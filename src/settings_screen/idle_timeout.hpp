#pragma once
// The settings screen's idle time-out: the single timer event, armed for 300 seconds when the
// screen opens and counted afresh from every handled key.
#include <cstdint>

#include "services/machine.hpp"

namespace pluvaro {

inline constexpr std::int32_t idleTimeoutSeconds = 300;

// Once a key has been handled, the time-out saves what was accepted before the picture restarts.
inline void rearmIdleTimeout(Machine& m) {
  m.step(m.armTimerEvent(idleTimeoutSeconds, TimerAction::SaveAndRestart));
}

}  // namespace pluvaro
