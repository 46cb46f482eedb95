#pragma once
#include "control/program.hpp"

namespace pluvaro {

// Everything from the program's start until its first picture: the settings loaded from the
// configuration file (records 6 and 7, the intro when it is on, then records 1 to 5) under the
// error traps that belong to each step, and the configured screen mode set.
void startUp(Program& program);

}  // namespace pluvaro
