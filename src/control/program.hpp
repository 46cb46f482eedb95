#pragma once
// The whole program's state: one record per owner, held together so that the procedures of
// every subsystem work on the same program, and a test can build a fresh one.
#include <cstdint>
#include <string_view>

#include "config/settings.hpp"
#include "generator/generator_state.hpp"
#include "services/machine.hpp"
#include "services/unwind.hpp"

namespace pluvaro {

struct Program {
  explicit Program(Host& host) : machine(host) {}

  Machine machine;
  Configuration config;
  GeneratorState generator;
  // 1 once restartPicture has cleared the screen for a picture; a restart that finds it set
  // holds the finished picture for five seconds first.
  std::int16_t started = 0;
};

// Runs the program from its start-up to its end and says how it ended: the exit status and, for
// an error report, the text for standard error.
ProgramEnd runProgram(Program& program);

// Runs a fresh program on `host` and lets it go (so that the host has let go of the machine, and
// a terminal is restored, when this returns). A failure of the system below the program (memory
// running out, say) ends it as an error report `executable: what failed`, exit status 1.
ProgramEnd runFreshProgram(Host& host, std::string_view executable);

}  // namespace pluvaro
