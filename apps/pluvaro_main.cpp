// Pluvaro on this computer: in a window on the desktop, or in the terminal when there is no
// graphical display. The program has no command line and no environment variables of its own.
#include <cstdio>
#include <memory>
#include <string>

#include "config/config_file.hpp"
#include "control/program.hpp"
#include "platform/devices/sdl/sdl_host.hpp"
#include "platform/devices/terminal/terminal_host.hpp"
#include "platform/shared/recipe/kept_recipe.hpp"

namespace {

// Runs the program on `host`; the host lets go of the machine as the program goes (the terminal
// is restored and its last screen written out) before the error report goes to standard error.
int runOn(pluvaro::PacedHost& host) {
  // The settings file as the program is about to read it, for the recipes of its pictures.
  host.setStartupSettings(pluvaro::captureStartupSettings(pluvaro::configFileName));
  const pluvaro::ProgramEnd end = pluvaro::runFreshProgram(host, "pluvaro");
  if (!end.report.empty()) std::fprintf(stderr, "%s\n", end.report.c_str());
  for (const std::string& note : host.closingNotes(end)) std::fprintf(stderr, "%s\n", note.c_str());
  return end.exitStatus;
}

}  // namespace

int main(int argc, char**) {
  if (argc > 1) {
    std::fprintf(stderr, "usage: pluvaro (no options; settings are kept in pluvaro.cfg)\n");
    return 2;
  }
  std::string noWindow;
  if (std::unique_ptr<pluvaro::SdlHost> window = pluvaro::SdlHost::open(noWindow)) {
    return runOn(*window);
  }
  std::string noTerminal;
  if (std::unique_ptr<pluvaro::TerminalHost> terminal = pluvaro::TerminalHost::open(noTerminal)) {
    const bool pictures = terminal->canShowMode(12);
    const int exitStatus = runOn(*terminal);
    // After the terminal is restored, so that the line stays readable below the last screen.
    std::fprintf(stderr, "pluvaro: no graphical display (%s), so the terminal shows %s\n",
                 noWindow.c_str(), pictures ? "the pictures as sixel graphics" : "text mode only");
    return exitStatus;
  }
  std::fprintf(stderr, "pluvaro: cannot open a window (%s) nor use a terminal (%s)\n",
               noWindow.c_str(), noTerminal.c_str());
  return 1;
}
