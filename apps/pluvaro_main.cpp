// Pluvaro on this computer: in a window on the desktop, or in the terminal when there is no
// graphical display. The program has no command line and no environment variables of its own;
// the host answers --help and --version.
#include <signal.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "config/config_file.hpp"
#include "control/program.hpp"
#include "platform/devices/sdl/sdl_device.hpp"
#include "platform/devices/terminal/terminal_device.hpp"
#include "platform/shared/os/settings_capture.hpp"
#include "platform/shared/os/system_wall_clock.hpp"
#include "platform/shared/pacing/paced_host.hpp"
#include "platform/shared/recipe/folder_picture_keeper.hpp"
#include "services/message_text.hpp"

namespace {

constexpr std::string_view usage =
    "usage: pluvaro [--help | --version]\n"
    "Shows Pluvaro's pictures in a window, or in the terminal when there is no graphical display\n"
    "(the graphics modes as sixel graphics in a terminal that shows them, such as xterm -ti "
    "vt340;\n"
    "only text mode in any other). F1 opens the settings form, Esc leaves.\n"
    "\n"
    "The window's own keys, which the program never sees:\n"
    "  Alt+Enter   window or full screen\n"
    "  Ctrl+F11    the emulated PC slower (down to 0.125 pass/ms)\n"
    "  Ctrl+F12    the emulated PC faster (up to 64 pass/ms, then fastest)\n"
    "  Ctrl+F5     keep the picture as pluvaro-YYYYMMDD-HHMMSS.png in the pictures folder\n"
    "  Ctrl+F6     keep the picture with its recipe, pluvaro-YYYYMMDD-HHMMSS.sh, beside it\n"
    "The terminal takes Ctrl+F11, Ctrl+F12 and Ctrl+F6.\n"
    "\n"
    "Settings: pluvaro.cfg in the current directory, created with the defaults when missing.\n"
    "Pictures: the pictures folder (xdg-user-dir PICTURES, else ~/Pictures), created when "
    "missing.\n"
    "\n"
    "pluvaro-sim draws the same pictures on a simulated PC (pluvaro-sim --help); pluvaro-saver\n"
    "shows them as a screen saver (pluvaro-saver --help). man pluvaro tells the rest.\n";

// Whether the program starts with its title screen: record 7 begins with J or j, or the file is
// missing or unreadable, when the defaults (title screen on) are written first.
bool titleScreenAtStart(const pluvaro::StartupSettings& settings) {
  if (!settings.bytes || !settings.unreadable.empty()) return true;
  const std::string& bytes = *settings.bytes;
  return bytes.size() > 24 && (bytes[24] == 'J' || bytes[24] == 'j');
}

// What to do about a terminal that shows text mode only, after the line that says so.
void adviseOnTextOnly(bool titleScreen) {
  const char* where =
      "for the pictures, start pluvaro in a window (a graphical display) or in a terminal that "
      "shows sixel graphics (xterm -ti vt340, mlterm, foot, WezTerm)";
  if (titleScreen) {
    std::fprintf(stderr,
                 "pluvaro: the title screen needs 640 x 480 graphics, hence the message above; "
                 "%s; or, to have the settings form (F1) here in text mode, switch the title "
                 "screen off: printf N | dd of=pluvaro.cfg bs=1 seek=24 conv=notrunc\n",
                 where);
  } else {
    std::fprintf(stderr, "pluvaro: the graphics modes stay blank here; %s\n", where);
  }
}

// Runs the program on `device` under the paced host, from `settings` (the settings file as the
// program is about to read it, for the recipes of its pictures); the device lets go of its
// display as the program goes (the terminal is restored and its last screen written out) before
// the error report goes to standard error.
int runOn(pluvaro::HostDevice& device, pluvaro::WallClock& clock,
          const pluvaro::StartupSettings& settings) {
  pluvaro::FolderPictureKeeper keeper;
  pluvaro::PacedHost host(device, clock, &keeper);
  host.setStartupSettings(settings);
  const pluvaro::ProgramEnd end = pluvaro::runFreshProgram(host, "pluvaro");
  if (!end.report.empty()) std::fprintf(stderr, "%s\n", end.report.c_str());
  for (const std::string& note : host.closingNotes(end)) std::fprintf(stderr, "%s\n", note.c_str());
  return end.exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
  // A standard output or error that is closed (`pluvaro | head`) loses what is written to it and
  // nothing else: the program ends as it would, and the terminal is restored.
  signal(SIGPIPE, SIG_IGN);
  if (argc > 1) {
    const std::string_view option = argv[1];
    const bool help = option == "--help" || option == "-h";
    if (argc == 2 && help) std::fputs(usage.data(), stdout);
    if (argc == 2 && option == "--version") std::puts("pluvaro " PLUVARO_VERSION);
    if (argc == 2 && (help || option == "--version")) return 0;
    // The first argument that is not one of the two, or what follows it.
    const std::string unexpected =
        pluvaro::escapedForMessage(help || option == "--version" ? argv[2] : argv[1]);
    std::fprintf(stderr, "pluvaro: unexpected argument %s (pluvaro --help tells what it takes)\n",
                 unexpected.c_str());
    return 2;
  }
  // Before the window or the terminal, so that the stop signals are blocked in every thread.
  pluvaro::SystemWallClock clock;
  const auto window = pluvaro::SdlDevice::open();
  const pluvaro::StartupSettings settings =
      pluvaro::captureStartupSettings(pluvaro::configFileName);
  if (window) return runOn(**window, clock, settings);
  const auto terminal = pluvaro::TerminalDevice::open();
  if (terminal) {
    const bool pictures = (*terminal)->facts().graphics;
    const std::string because = (*terminal)->textOnlyBecause();
    const int exitStatus = runOn(**terminal, clock, settings);
    // After the terminal is restored, so that the lines stay readable below the last screen.
    std::fprintf(
        stderr, "pluvaro: no graphical display (%s), so the terminal shows %s%s\n",
        window.error().c_str(), pictures ? "the pictures as sixel graphics" : "text mode only",
        because.empty() ? "" : (": the terminal offers sixel graphics, but " + because).c_str());
    if (!pictures) adviseOnTextOnly(titleScreenAtStart(settings));
    return exitStatus;
  }
  std::fprintf(stderr, "pluvaro: cannot open a window (%s) nor use a terminal (%s)\n",
               window.error().c_str(), terminal.error().c_str());
  return 1;
}
