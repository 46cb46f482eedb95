// pluvaro-sim: the program on the simulated PC, for reproducible pictures and for tests.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "control/program.hpp"
#include "platform/sim/sim_host.hpp"
#include "sim_options.hpp"

namespace {

constexpr int wrongArguments = 2;
constexpr int shotFailed = 1;

int runSimulation(const pluvaro::SimOptions& options) {
  if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) {
    std::cerr << "pluvaro-sim: cannot enter --dir " << options.dir << ": " << std::strerror(errno)
              << '\n';
    return wrongArguments;
  }
  pluvaro::SimHost host(options.script);
  // The program's state holds whole screens; it lives on the heap, not on the stack.
  auto program = std::make_unique<pluvaro::Program>(host);
  const pluvaro::ProgramEnd end = pluvaro::runProgram(*program);

  int status = end.exitStatus;
  for (const auto& file : options.endShots) {
    if (auto failure = host.writeShot(file)) {
      std::cerr << "pluvaro-sim: " << *failure << '\n';
      if (status == 0) status = shotFailed;
    }
  }
  if (!end.report.empty()) std::cerr << end.report << '\n';
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const pluvaro::SimOptionsParse parsed = pluvaro::parseSimOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "pluvaro-sim: " << parsed.error << "\n\n" << pluvaro::simUsage();
    return wrongArguments;
  }
  if (parsed.options.help) {
    std::cout << pluvaro::simUsage();
    return 0;
  }
  try {
    return runSimulation(parsed.options);
  } catch (const std::exception& failure) {
    std::cerr << "pluvaro-sim: " << failure.what() << '\n';
    return 1;
  }
}
