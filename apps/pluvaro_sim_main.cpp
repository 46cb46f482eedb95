// pluvaro-sim: the program on the simulated PC, for reproducible pictures and for tests.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "control/program.hpp"
#include "platform/shared/pacing/message_text.hpp"
#include "platform/shared/pacing/settings_notes.hpp"
#include "platform/sim/script_values.hpp"
#include "platform/sim/sim_host.hpp"
#include "platform/sim/sim_options.hpp"

namespace {

constexpr int wrongArguments = 2;
constexpr int shotFailed = 1;

// A screenshot whose time lies beyond the end of the run is not written; the user is told so,
// since a script that ends early (an Esc that came first, a short --until) is easily mistaken.
void warnOfShotsNotReached(const pluvaro::SimHost& host, const pluvaro::SimScript& script) {
  const std::string ended =
      host.nowNanos() >= script.stopNanos ? "at its --until time" : "when the program ended";
  for (const pluvaro::ScheduledShot& shot : host.shotsNotReached()) {
    std::cerr << "pluvaro-sim: warning: --shot " << pluvaro::scriptSecondsText(shot.atNanos) << '='
              << pluvaro::escapedForMessage(shot.file.string()) << " not written: the run ended at "
              << pluvaro::scriptSecondsText(host.nowNanos()) << " s, " << ended << '\n';
  }
}

int runSimulation(const pluvaro::SimOptions& options) {
  if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) {
    std::cerr << "pluvaro-sim: cannot enter --dir "
              << pluvaro::quotedForMessage(options.dir.string()) << ": " << std::strerror(errno)
              << '\n';
    return wrongArguments;
  }
  pluvaro::SimHost host(options.script);
  // The program's state holds whole screens; it lives on the heap, not on the stack.
  auto program = std::make_unique<pluvaro::Program>(host);
  const pluvaro::ProgramEnd end = pluvaro::runProgram(*program);

  warnOfShotsNotReached(host, options.script);
  if (!host.firstSkippedFileFailure().empty()) {
    std::cerr << pluvaro::settingsFailureLine("pluvaro-sim: warning",
                                              host.firstSkippedFileFailure())
              << '\n';
  }
  int status = end.exitStatus;
  for (const auto& file : options.endShots) {
    if (const pluvaro::Result<void> written = host.writeShot(file); !written) {
      std::cerr << "pluvaro-sim: " << written.error() << '\n';
      if (status == 0) status = shotFailed;
    }
  }
  if (!end.report.empty()) std::cerr << end.report << '\n';
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed standard output or error (`pluvaro-sim --help | head -1`) loses what is written to
  // it, not the run.
  signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const pluvaro::Result<pluvaro::SimOptions> parsed = pluvaro::parseSimOptions(args);
  if (!parsed) {
    std::cerr << "pluvaro-sim: " << parsed.error() << "; try 'pluvaro-sim --help'\n";
    return wrongArguments;
  }
  if (parsed->help) {
    std::cout << pluvaro::simUsage();
    return 0;
  }
  try {
    return runSimulation(*parsed);
  } catch (const std::exception& failure) {
    std::cerr << "pluvaro-sim: " << failure.what() << '\n';
    return 1;
  }
}
