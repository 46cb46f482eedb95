#pragma once
#include "control/program.hpp"

namespace pluvaro {

// Steps the generator pass after pass, cycling the colour and re-choosing the grains. Returns
// only after F1 opened the settings screen and it was left by Esc; Esc in the loop itself ends
// the program; the timer event abandons it.
void runMainLoop(Program& program);

// The ordinary end of the program: a cleared text screen, exit status 0.
[[noreturn]] void leaveProgram(Program& program);

}  // namespace pluvaro
