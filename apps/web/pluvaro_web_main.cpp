// Pluvaro in a web page: the program on the page's device under the paced host. When it ends,
// the page shows its last screen and offers to start it again.

#include "control/program.hpp"
#include "platform/devices/web/web_device.hpp"
#include "platform/devices/web/web_page.hpp"
#include "platform/shared/pacing/paced_host.hpp"

int main() {
  pluvaro::BrowserClock clock;
  pluvaro::WebDevice page(clock);
  pluvaro::PacedHost host(page, clock, &page.keeper());
  host.setStartupSettings(page.startupSettings());
  const pluvaro::ProgramEnd end = pluvaro::runFreshProgram(host, "pluvaro");
  pluvaro_program_ended(end.exitStatus, end.report.c_str());
  return end.exitStatus;
}
