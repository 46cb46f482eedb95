#include "platform/shared/os/stop_signals.hpp"

#include <pthread.h>

#include <ctime>

namespace pluvaro {

StopSignals::StopSignals() {
  sigemptyset(&stopSet_);
  sigaddset(&stopSet_, SIGINT);
  sigaddset(&stopSet_, SIGTERM);
  // The terminal was closed (or the session ended): as SIGTERM, the program ends in order.
  sigaddset(&stopSet_, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSet_, &previousMask_);
}

StopSignals::~StopSignals() {
  // A signal that is still pending would strike with its default action the moment the mask is
  // restored; the program is ending in order anyway, so it is taken up here.
  const timespec now{0, 0};
  while (sigtimedwait(&stopSet_, nullptr, &now) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

bool StopSignals::waitFor(std::chrono::microseconds timeout) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
  const timespec wait{static_cast<time_t>(seconds.count()),
                      static_cast<long>((timeout - seconds).count() * 1000)};
  if (const int signal = sigtimedwait(&stopSet_, nullptr, &wait); signal > 0 && !requested()) {
    received_.store(signal, std::memory_order_relaxed);
  }
  return requested();
}

}  // namespace pluvaro
