#pragma once
// The wall clock of the hosts on a POSIX system (the window, the terminal, the screen saver):
// the steady clock, the local time of day, and SIGINT, SIGTERM or SIGHUP as a request to end the
// program in order. The sleeps wait for those signals, so a stop is seen within a frame; any
// other signal lets them go on.
//
// Made first, before the device: the signals are blocked before any other thread (the window
// system's or the graphics driver's) is started, so that every thread inherits the mask.
#include <cstdint>

#include "platform/shared/pacing/wall_clock.hpp"
#include "platform/shared/realtime/stop_signals.hpp"

namespace pluvaro {

class SystemWallClock final : public WallClock {
 public:
  SystemWallClock() = default;
  SystemWallClock(const SystemWallClock&) = delete;
  SystemWallClock& operator=(const SystemWallClock&) = delete;

  std::uint64_t nowNanos() override;
  void sleepForNanos(std::uint64_t nanos) override;
  std::uint64_t timeOfDayMicros() override;
  bool stopRequested() override;

 private:
  StopSignals stopSignals_;
};

}  // namespace pluvaro
