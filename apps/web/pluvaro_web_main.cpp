// Pluvaro in a web page: the program on the web host. When it ends, the page shows its last
// screen and offers to start it again.
#include <exception>
#include <memory>
#include <string>

#include "control/program.hpp"
#include "platform/web/web_host.hpp"
#include "platform/web/web_page.hpp"

int main() {
  pluvaro::WebHost host;
  std::string report;
  int exitStatus = 1;
  {
    auto program = std::make_unique<pluvaro::Program>(host);
    try {
      pluvaro::ProgramEnd end = pluvaro::runProgram(*program);
      exitStatus = end.exitStatus;
      report = std::move(end.report);
    } catch (const std::exception& failure) {
      report = std::string("pluvaro: ") + failure.what();
    }
  }
  pluvaro_program_ended(exitStatus, report.c_str());
  return exitStatus;
}
