#pragma once
// SIGINT, SIGTERM and SIGHUP as a request to end the program in order. On a POSIX system the
// signals are blocked in the thread that creates this object (and so in every thread it starts
// later) and taken up synchronously by `waitFor`, so no signal handler and no global flag is
// involved. Windows sends a console program none of them: there no stop is ever requested.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace pluvaro {

class StopSignals {
 public:
  StopSignals();
  // Takes up stop signals still pending, then restores the signal mask found at construction.
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Waits up to `timeout` for a stop signal; returns whether one arrived (now or before).
  bool waitFor(std::chrono::microseconds timeout);
  bool requested() const { return received() != 0; }
  // The first stop signal taken up (SIGINT, say); 0 while none was.
  int received() const { return received_.load(std::memory_order_relaxed); }

 private:
  // The signals waited for and the mask to restore, on the systems that have them.
  struct Masks;
  std::unique_ptr<Masks> masks_;
  std::atomic<int> received_{0};
};

// "SIGINT", "SIGTERM" or "SIGHUP" for a stop signal, "signal 6" for another.
std::string signalName(int signal);

}  // namespace pluvaro
