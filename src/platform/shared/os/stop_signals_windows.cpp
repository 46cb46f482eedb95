#include "platform/shared/os/stop_signals.hpp"

#include <windows.h>

namespace pluvaro {

// Nothing to block or restore.
struct StopSignals::Masks {};

StopSignals::StopSignals() : masks_(std::make_unique<Masks>()) {}

StopSignals::~StopSignals() = default;

bool StopSignals::waitFor(std::chrono::microseconds timeout) {
  // Whole milliseconds, rounded up: no stop comes, so the wait is its whole time.
  if (timeout.count() > 0) Sleep(static_cast<DWORD>((timeout.count() + 999) / 1000));
  return false;
}

std::string signalName(int signal) {
  return "signal " + std::to_string(signal);
}

}  // namespace pluvaro
