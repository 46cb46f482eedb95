// Pluvaro on this computer: in a window on the desktop, or in the terminal when there is no
// graphical display. The program has no command line and no environment variables of its own;
// the host's options (pluvaro --help) say where pluvaro.cfg is and how the pictures are shown.
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "config/config_file.hpp"
#include "control/program.hpp"
#include "platform/devices/sdl/sdl_device.hpp"
#include "platform/devices/terminal/terminal_device.hpp"
#include "platform/shared/os/settings_capture.hpp"
#include "platform/shared/os/system_wall_clock.hpp"
#include "platform/shared/pacing/host_options.hpp"
#include "platform/shared/pacing/paced_host.hpp"
#include "platform/shared/recipe/folder_picture_keeper.hpp"
#include "services/message_text.hpp"

namespace {

constexpr std::string_view usage =
    "usage: pluvaro [--dir DIR] [--fullscreen] [--terminal] [--speed 1/8..64|fastest]\n"
    "               [--begin first|random|1..5000]\n"
    "       pluvaro --help | --version\n"
    "Shows Pluvaro's pictures in a window, or in the terminal when there is no graphical display\n"
    "(the graphics modes as sixel graphics in a terminal that shows them, such as xterm -ti "
    "vt340;\n"
    "only text mode in any other). F1 opens the settings form, Esc leaves.\n"
    "\n"
    "  --dir DIR      read and write pluvaro.cfg in the folder DIR\n"
    "  --fullscreen   start the window in full screen\n"
    "  --terminal     show the pictures in the terminal even where a graphical display is set\n"
    "  --speed S      the emulated PC's speed at the start, a multiple of the default:\n"
    "                 1/8, 1/4, 1/2, 1, 2, 4, 8, 16, 32, 64 or fastest (default 1)\n"
    "  --begin B      where the pictures, the same sequence at every start, are shown from:\n"
    "                 first (the start, with the title screen when it is on; the default),\n"
    "                 N (from picture N, the pictures before it drawn unseen, quickly) or\n"
    "                 random (from a picture drawn at random among the first ones); the title\n"
    "                 names the picture, and --begin N shows it again\n"
    "\n"
    "The window's own keys, which the program never sees:\n"
    "  Alt+Enter   window or full screen\n"
    "  Ctrl+F11    the emulated PC slower (down to 0.125 pass/ms)\n"
    "  Ctrl+F12    the emulated PC faster (up to 64 pass/ms, then fastest)\n"
    "  Ctrl+F5     keep the picture as pluvaro-YYYYMMDD-HHMMSS.png in the pictures folder\n"
    "  Ctrl+F6     keep the picture with its recipe, pluvaro-YYYYMMDD-HHMMSS.sh, beside it\n"
    "The terminal takes Ctrl+F5, Ctrl+F6, Ctrl+F11 and Ctrl+F12.\n"
    "\n"
    "Settings: pluvaro.cfg in the current directory (or --dir), created with the defaults when\n"
    "missing. The menu entry and the screen saver keep theirs in\n"
    "${XDG_CONFIG_HOME:-~/.config}/pluvaro: pluvaro --dir ~/.config/pluvaro edits those.\n"
    "Pictures: the pictures folder (xdg-user-dir PICTURES, else ~/Pictures), created when "
    "missing.\n"
    "\n"
    "pluvaro-sim draws the same pictures on a simulated PC (pluvaro-sim --help); pluvaro-saver\n"
    "shows them as a screen saver (pluvaro-saver --help). man pluvaro tells the rest (before\n"
    "installing: man -l man/pluvaro.6 in the source tree; man pluvaro-saver for the saver).\n";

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
          const pluvaro::StartupSettings& settings, const pluvaro::PluvaroOptions& options) {
  pluvaro::FolderPictureKeeper keeper;
  pluvaro::PacedHost host(device, clock, &keeper);
  host.startAt(options.speed);
  if (const std::optional<int> picture = pluvaro::pictureToBeginAt(options.begin)) {
    host.beginAtPicture(*picture);
  }
  host.setStartupSettings(settings);
  const pluvaro::ProgramEnd end = pluvaro::runFreshProgram(host, "pluvaro");
  if (!end.report.empty()) std::fprintf(stderr, "%s\n", end.report.c_str());
  for (const std::string& note : host.closingNotes(end)) std::fprintf(stderr, "%s\n", note.c_str());
  return end.exitStatus;
}

// The terminal as the host: the program on it, then (once the terminal is restored, so that the
// lines stay readable below the last screen) why the terminal and what it shows.
int runOnTerminal(pluvaro::TerminalDevice& terminal, pluvaro::WallClock& clock,
                  const pluvaro::StartupSettings& settings, const pluvaro::PluvaroOptions& options,
                  const std::string& whyTerminal) {
  const bool pictures = terminal.facts().graphics;
  const std::string because = terminal.textOnlyBecause();
  const int exitStatus = runOn(terminal, clock, settings, options);
  std::fprintf(
      stderr, "pluvaro: %s, so the terminal shows %s%s\n", whyTerminal.c_str(),
      pictures ? "the pictures as sixel graphics" : "text mode only",
      because.empty() ? "" : (": the terminal offers sixel graphics, but " + because).c_str());
  if (!pictures) adviseOnTextOnly(titleScreenAtStart(settings));
  return exitStatus;
}

}  // namespace

// An exception nothing here expects (out of memory) ends the program, as the runtime reports it.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  // A standard output or error that is closed (`pluvaro | head`) loses what is written to it and
  // nothing else: the program ends as it would, and the terminal is restored.
  signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const pluvaro::Result<pluvaro::PluvaroOptions> options = pluvaro::parsePluvaroOptions(arguments);
  if (!options) {
    std::fprintf(stderr, "pluvaro: %s; pluvaro --help tells what it takes\n",
                 options.error().c_str());
    return 2;
  }
  if (options->run == pluvaro::PluvaroOptions::Run::Help) std::fputs(usage.data(), stdout);
  if (options->run == pluvaro::PluvaroOptions::Run::Version) std::puts("pluvaro " PLUVARO_VERSION);
  if (options->run != pluvaro::PluvaroOptions::Run::Program) return 0;
  if (!options->folder.empty()) {
    std::error_code failed;
    std::filesystem::current_path(options->folder, failed);
    if (failed) {
      std::fprintf(stderr, "pluvaro: cannot enter --dir %s: %s\n",
                   pluvaro::quotedForMessage(options->folder).c_str(), failed.message().c_str());
      return 2;
    }
  }
  // Before the window or the terminal, so that the stop signals are blocked in every thread.
  pluvaro::SystemWallClock clock;
  std::string noWindow = "--terminal";  // why the terminal is the host
  if (!options->terminal) {
    const auto window = pluvaro::SdlDevice::open();
    if (window) {
      if (options->fullscreen) (*window)->toggleFullScreen();
      return runOn(**window, clock, pluvaro::captureStartupSettings(pluvaro::configFileName),
                   *options);
    }
    noWindow = "no graphical display (" + window.error() + ")";
  }
  const auto terminal = pluvaro::TerminalDevice::open();
  if (!terminal) {
    std::fprintf(stderr, "pluvaro: %s, and the terminal cannot be used (%s)\n", noWindow.c_str(),
                 terminal.error().c_str());
    return 1;
  }
  return runOnTerminal(**terminal, clock, pluvaro::captureStartupSettings(pluvaro::configFileName),
                       *options, noWindow);
}
