#include <windows.h>

#include "platform/shared/os/steady_nanos.hpp"
#include "platform/shared/os/system_wall_clock.hpp"
#include "platform/shared/pacing/local_time.hpp"

namespace pluvaro {

// The sleeps wait on the thread's message queue, which needs nothing kept.
struct SystemWallClock::Waiting {};

SystemWallClock::SystemWallClock() : waiting_(std::make_unique<Waiting>()) {}

SystemWallClock::~SystemWallClock() = default;

std::uint64_t SystemWallClock::nowNanos() {
  return steadyNanos();
}

void SystemWallClock::sleepForNanos(std::uint64_t nanos) {
  // Whole milliseconds, rounded up, so that the pacing does not wake over and over too early.
  const auto milliseconds = static_cast<DWORD>((nanos + 999'999) / 1'000'000);
  MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

std::uint64_t SystemWallClock::timeOfDayMicros() {
  return localTimeOfDayMicros();
}

// Windows sends no stop signal: a closed window or a key ends the program through its device.
bool SystemWallClock::stopRequested() {
  return false;
}

}  // namespace pluvaro
