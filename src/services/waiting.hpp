#pragma once
// The two waiting loops of the logic, each pass a step: reading the clock until it has advanced,
// and polling the keyboard until no key is waiting.
#include "services/machine.hpp"

namespace pluvaro {

// Reads the clock until it has advanced by `seconds` from its first reading. The clock restarts
// at midnight, so a wait whose end lies past midnight lasts until the timer event ends it.
void waitClockSeconds(Machine& m, double seconds);

// Polls and drops every key typed ahead, so that none reaches what follows.
void discardWaitingKeys(Machine& m);

}  // namespace pluvaro
