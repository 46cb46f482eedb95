#pragma once
// Asking the terminal what it can do, before curses takes it over.
#include <chrono>

#include "platform/devices/terminal/terminal_abilities.hpp"

namespace pluvaro {

// Sends the questions to the terminal on `tty` (open for reading and writing) and reads its
// answers for up to `timeout` (an answer under way a few seconds more, over a slow link), with
// echo and line editing off meanwhile; what is left unread is discarded and the terminal's
// settings are restored afterwards. A cell size the terminal did not tell is taken from the
// window size the kernel knows, when that has pixels. Answers too long or that never end are
// implausible.
TerminalAbilities askTerminal(int tty, std::chrono::milliseconds timeout);

}  // namespace pluvaro
