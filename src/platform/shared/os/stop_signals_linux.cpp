#include "platform/shared/os/stop_signals.hpp"

#include <pthread.h>
#include <signal.h>

#include <ctime>

namespace pluvaro {

struct StopSignals::Masks {
  sigset_t stopSet;
  sigset_t previousMask;
};

StopSignals::StopSignals() : masks_(std::make_unique<Masks>()) {
  sigemptyset(&masks_->stopSet);
  sigaddset(&masks_->stopSet, SIGINT);
  sigaddset(&masks_->stopSet, SIGTERM);
  // The terminal was closed (or the session ended): as SIGTERM, the program ends in order.
  sigaddset(&masks_->stopSet, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &masks_->stopSet, &masks_->previousMask);
}

StopSignals::~StopSignals() {
  // A signal that is still pending would strike with its default action the moment the mask is
  // restored; the program is ending in order anyway, so it is taken up here.
  const timespec now{0, 0};
  while (sigtimedwait(&masks_->stopSet, nullptr, &now) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &masks_->previousMask, nullptr);
}

bool StopSignals::waitFor(std::chrono::microseconds timeout) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
  const timespec wait{static_cast<time_t>(seconds.count()),
                      static_cast<long>((timeout - seconds).count() * 1000)};
  if (const int signal = sigtimedwait(&masks_->stopSet, nullptr, &wait);
      signal > 0 && !requested()) {
    received_.store(signal, std::memory_order_relaxed);
  }
  return requested();
}

std::string signalName(int signal) {
  if (signal == SIGINT) return "SIGINT";
  if (signal == SIGTERM) return "SIGTERM";
  if (signal == SIGHUP) return "SIGHUP";
  return "signal " + std::to_string(signal);
}

}  // namespace pluvaro
