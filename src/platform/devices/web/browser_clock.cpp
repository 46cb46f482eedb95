/*
 * Reads the browser's millisecond counter as nanoseconds and sleeps by suspending the program.
 * Each sleep records when it ended, and yieldIfDue() measures from there.
 */
#include "platform/devices/web/browser_clock.hpp"

#include <emscripten/emscripten.h>

#include "platform/devices/web/web_page.hpp"
#include "platform/shared/pacing/local_time.hpp"

namespace pluvaro {

BrowserClock::BrowserClock() : lastYieldNanos_(BrowserClock::nowNanos()) {}

std::uint64_t BrowserClock::nowNanos() {
  return static_cast<std::uint64_t>(emscripten_get_now() * 1e6);
}

void BrowserClock::sleepForNanos(std::uint64_t nanos) {
  pluvaro_sleep(static_cast<double>(nanos) / 1e6);
  lastYieldNanos_ = nowNanos();
}

std::uint64_t BrowserClock::timeOfDayMicros() {
  return localTimeOfDayMicros();
}

void BrowserClock::yieldIfDue(std::uint64_t periodNanos) {
  // The zero-length sleep also renews lastYieldNanos_, so the period starts over here.
  if (nowNanos() - lastYieldNanos_ >= periodNanos) sleepForNanos(0);
}

}  // namespace pluvaro
