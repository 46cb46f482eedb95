#pragma once
// The wall clock of the web page: the browser runs the page between the program's frames, so a
// sleep suspends the whole program (emscripten's Asyncify) until the browser has had its turn.
#include <cstdint>

#include "platform/shared/pacing/wall_clock.hpp"

namespace pluvaro {

class BrowserClock final : public WallClock {
 public:
  // The page has just had its turn when the program starts: the first frame is drawn before the
  // browser gets the next.
  BrowserClock();
  std::uint64_t nowNanos() override;
  void sleepForNanos(std::uint64_t nanos) override;
  std::uint64_t timeOfDayMicros() override;
  // Lets the browser have its turn when it has not had one for `periodNanos`.
  void yieldIfDue(std::uint64_t periodNanos);

 private:
  std::uint64_t lastYieldNanos_;
};

}  // namespace pluvaro
