#pragma once
// What the hosts on a POSIX system (the SDL window, the terminal) share below the paced host:
// the system's clocks, and SIGINT or SIGTERM as a request to end the program in order. The
// pacing's sleeps wait for those signals, so a stop is seen within a frame.
#include <cstdint>

#include "platform/shared/pacing/paced_host.hpp"
#include "platform/shared/realtime/stop_signals.hpp"

namespace pluvaro {

// The steady clock; its sleeps end early when a stop signal arrives.
class SystemWallClock final : public WallClock {
 public:
  explicit SystemWallClock(StopSignals& stopSignals) : stopSignals_(stopSignals) {}
  std::uint64_t nowNanos() override;
  void sleepForNanos(std::uint64_t nanos) override;

 private:
  StopSignals& stopSignals_;
};

class RealTimeHost : public PacedHost {
 public:
  // Frames are presented at most `framePeriodNanos` apart (60 Hz until the host knows better).
  explicit RealTimeHost(std::uint64_t framePeriodNanos = 16'666'667);
  RealTimeHost(const RealTimeHost&) = delete;
  RealTimeHost& operator=(const RealTimeHost&) = delete;

 protected:
  std::uint64_t wallTimeOfDayMicros() override;
  // Ends the program in order (ProgramEnd{0, ""}) once a stop signal has arrived.
  void endIfStopRequested() override;

 private:
  // Declared first: the signals are blocked before any other thread (the window system's or
  // the graphics driver's) is started, so that every thread inherits the mask.
  StopSignals stopSignals_;
  SystemWallClock wall_{stopSignals_};
};

}  // namespace pluvaro
