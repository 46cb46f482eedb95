// Pluvaro on this computer: in a window on the desktop, or in the terminal when there is no
// graphical display. The program has no command line and no environment variables of its own.
#include <signal.h>

#include <cstdio>
#include <memory>
#include <string>

#include "config/config_file.hpp"
#include "control/program.hpp"
#include "platform/devices/sdl/sdl_device.hpp"
#include "platform/devices/terminal/terminal_device.hpp"
#include "platform/shared/pacing/paced_host.hpp"
#include "platform/shared/realtime/system_wall_clock.hpp"
#include "platform/shared/recipe/folder_picture_keeper.hpp"
#include "platform/shared/recipe/kept_recipe.hpp"

namespace {

// Runs the program on `device` under the paced host; the device lets go of its display as the
// program goes (the terminal is restored and its last screen written out) before the error
// report goes to standard error.
int runOn(pluvaro::HostDevice& device, pluvaro::WallClock& clock) {
  pluvaro::FolderPictureKeeper keeper;
  pluvaro::PacedHost host(device, clock, &keeper);
  // The settings file as the program is about to read it, for the recipes of its pictures.
  host.setStartupSettings(pluvaro::captureStartupSettings(pluvaro::configFileName));
  const pluvaro::ProgramEnd end = pluvaro::runFreshProgram(host, "pluvaro");
  if (!end.report.empty()) std::fprintf(stderr, "%s\n", end.report.c_str());
  for (const std::string& note : host.closingNotes(end)) std::fprintf(stderr, "%s\n", note.c_str());
  return end.exitStatus;
}

}  // namespace

int main(int argc, char**) {
  // A standard output or error that is closed (`pluvaro | head`) loses what is written to it and
  // nothing else: the program ends as it would, and the terminal is restored.
  signal(SIGPIPE, SIG_IGN);
  if (argc > 1) {
    std::fprintf(stderr, "usage: pluvaro (no options; settings are kept in pluvaro.cfg)\n");
    return 2;
  }
  // Before the window or the terminal, so that the stop signals are blocked in every thread.
  pluvaro::SystemWallClock clock;
  const auto window = pluvaro::SdlDevice::open();
  if (window) return runOn(**window, clock);
  const auto terminal = pluvaro::TerminalDevice::open();
  if (terminal) {
    const bool pictures = (*terminal)->facts().graphics;
    const int exitStatus = runOn(**terminal, clock);
    // After the terminal is restored, so that the line stays readable below the last screen.
    std::fprintf(stderr, "pluvaro: no graphical display (%s), so the terminal shows %s\n",
                 window.error().c_str(),
                 pictures ? "the pictures as sixel graphics" : "text mode only");
    return exitStatus;
  }
  std::fprintf(stderr, "pluvaro: cannot open a window (%s) nor use a terminal (%s)\n",
               window.error().c_str(), terminal.error().c_str());
  return 1;
}
