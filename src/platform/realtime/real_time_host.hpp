#pragma once
// What the two hosts on real hardware (the SDL window and the terminal) share: the system's clocks,
// a ticker thread that makes the logic look in at the host every few milliseconds, the stop
// requested by SIGINT or SIGTERM, and a brief sleep for the logic's waiting loops.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

#include "platform/realtime/stop_signals.hpp"
#include "services/host.hpp"

namespace pluvaro {

class RealTimeHost : public Host {
 public:
  RealTimeHost();
  ~RealTimeHost() override;
  RealTimeHost(const RealTimeHost&) = delete;
  RealTimeHost& operator=(const RealTimeHost&) = delete;

  void attach(HostLink link) override;
  void beforeTimedOperation() override {}
  std::uint64_t timeOfDayMicros() override;
  std::uint64_t monotonicMicros() override;
  void idle() override;

 protected:
  // The link to the machine; attach has been called before the first service().
  const HostLink& link() const { return *link_; }
  bool attached() const { return link_.has_value(); }
  // Ends the program in order (ProgramEnd{0, ""}) once a stop signal has arrived.
  void endIfStopRequested() const;
  // Stops the ticker; the host serves no longer.
  void stopTicking();

 private:
  // Declared first: the signals are blocked before any other thread (the ticker, the window
  // system's or the graphics driver's) is started, so that every thread inherits the mask.
  StopSignals stopSignals_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::optional<HostLink> link_;
  std::jthread ticker_;
};

}  // namespace pluvaro
