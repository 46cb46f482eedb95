/*
 * Both loops check for events after each reading and before testing whether to return, so a timer
 * event that falls due abandons the wait first.
 */
#include "services/waiting.hpp"

namespace pluvaro {

void waitClockSeconds(Machine& m, double seconds) {
  const float mark = m.clockSeconds();
  m.checkEvents();
  const double end = static_cast<double>(mark) + seconds;
  for (;;) {
    const float now = m.clockSeconds();
    m.checkEvents();
    if (now >= end) return;
    m.idle();
  }
}

void discardWaitingKeys(Machine& m) {
  for (;;) {
    const KeyText key = m.pollKey();
    m.checkEvents();
    if (key.empty()) return;
    m.idle();
  }
}

}  // namespace pluvaro
