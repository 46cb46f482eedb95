#pragma once
// The wall clock of the real hosts: the steady clock, the local time of day, and sleeps that end
// early when the user asks for an end. On a POSIX system (the window, the terminal, the screen
// saver) that is SIGINT, SIGTERM or SIGHUP, a request to end the program in order, and any other
// signal lets the sleeps go on; on Windows the sleeps end when the thread's windows get input, so
// that a key or a closed window is seen within a frame.
//
// Made first, before the device: on POSIX the signals are blocked before any other thread (the
// window system's or the graphics driver's) is started, so that every thread inherits the mask.
#include <cstdint>
#include <memory>

#include "platform/shared/pacing/wall_clock.hpp"

namespace pluvaro {

class SystemWallClock final : public WallClock {
 public:
  SystemWallClock();
  ~SystemWallClock() override;
  SystemWallClock(const SystemWallClock&) = delete;
  SystemWallClock& operator=(const SystemWallClock&) = delete;

  std::uint64_t nowNanos() override;
  void sleepForNanos(std::uint64_t nanos) override;
  std::uint64_t timeOfDayMicros() override;
  bool stopRequested() override;

 private:
  // What the sleeps wait on besides the time, which each system has its own of.
  struct Waiting;
  std::unique_ptr<Waiting> waiting_;
};

}  // namespace pluvaro
