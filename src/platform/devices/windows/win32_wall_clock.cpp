#include "platform/devices/windows/win32_wall_clock.hpp"

#include <windows.h>

#include "platform/shared/pacing/local_time.hpp"
#include "platform/shared/pacing/steady_nanos.hpp"

namespace pluvaro {

std::uint64_t Win32WallClock::nowNanos() {
  return steadyNanos();
}

void Win32WallClock::sleepForNanos(std::uint64_t nanos) {
  // Whole milliseconds, rounded up, so that the pacing does not wake over and over too early.
  const auto milliseconds = static_cast<DWORD>((nanos + 999'999) / 1'000'000);
  MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

std::uint64_t Win32WallClock::timeOfDayMicros() {
  return localTimeOfDayMicros();
}

}  // namespace pluvaro
