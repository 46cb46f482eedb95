// Pluvaro in a web page: the program on the web host. When it ends, the page shows its last
// screen and offers to start it again.

#include "control/program.hpp"
#include "platform/devices/web/web_host.hpp"
#include "platform/devices/web/web_page.hpp"

int main() {
  pluvaro::WebHost host;
  const pluvaro::ProgramEnd end = pluvaro::runFreshProgram(host, "pluvaro");
  pluvaro_program_ended(end.exitStatus, end.report.c_str());
  return end.exitStatus;
}
