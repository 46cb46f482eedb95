#include "control/program.hpp"

#include <exception>
#include <memory>
#include <string>

#include "control/error_traps.hpp"
#include "control/main_loop.hpp"
#include "control/picture_restart.hpp"
#include "control/start_up.hpp"

namespace pluvaro {

// The program's control: start-up, then a loop that runs a restart entry, restartPicture and the
// main loop. The timer event's delivery unwinds to this loop, which runs the armed action's
// entry next; nothing abandoned is resumed and nothing piles up from one restart to the next.
ProgramEnd runProgram(Program& program) {
  ProgramTrapActions trapActions(program);
  program.machine.setTrapActions(&trapActions);
  struct Detach {
    Machine& machine;
    ~Detach() { machine.setTrapActions(nullptr); }
  } detach{program.machine};
  try {
    startUp(program);
    RestartEntry entry = firstPictureEntry;
    for (;;) {
      try {
        entry(program);
        restartPicture(program);
        runMainLoop(program);
        entry = returnFromSettingsEntry;
      } catch (const TimerDelivery& delivery) {
        entry = restartEntryFor(delivery.action);
      }
    }
  } catch (ProgramEnd& end) {
    return end;
  }
}

ProgramEnd runFreshProgram(Host& host, std::string_view executable) {
  try {
    auto program = std::make_unique<Program>(host);
    return runProgram(*program);
  } catch (const std::exception& failure) {
    return ProgramEnd{1, std::string(executable) + ": " + failure.what()};
  }
}

}  // namespace pluvaro
