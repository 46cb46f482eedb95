// Drives the terminal host for the terminal tests: prints a line of text in the text mode,
// writes to the log file given as argument what setting mode 12 gives ("mode 12 refused") and
// every key text it polls ("key" followed by its codes); Esc ends the run after it is logged.
// When the run ends (Esc or a stop signal) the host writes the last screen to standard output.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/devices/terminal/terminal_device.hpp"
#include "platform/shared/os/system_wall_clock.hpp"
#include "platform/shared/pacing/paced_host.hpp"
#include "platform/shared/recipe/folder_picture_keeper.hpp"
#include "services/machine.hpp"
#include "services/unwind.hpp"

namespace {

// "Pluvaro terminal probe" and é, then a double frame piece, in code page 437.
constexpr char probeText[] = "Pluvaro terminal probe \x82 \xC9\xCD\xBB";

void logLine(std::FILE* log, const std::string& line) {
  std::fprintf(log, "%s\n", line.c_str());
  std::fflush(log);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: terminal_host_probe LOGFILE\n");
    return 2;
  }
  std::FILE* log = std::fopen(argv[1], "w");
  if (log == nullptr) return 2;
  pluvaro::SystemWallClock clock;
  const auto terminal = pluvaro::TerminalDevice::open();
  if (!terminal) {
    logLine(log, "no terminal: " + terminal.error());
    return 3;
  }
  pluvaro::FolderPictureKeeper keeper;
  pluvaro::PacedHost paced(**terminal, clock, &keeper);
  pluvaro::PacedHost* host = &paced;
  int status = 1;
  {
    auto machine = std::make_unique<pluvaro::Machine>(*host);
    pluvaro::Screen& screen = machine->screen;
    logLine(log, screen.setScreenMode(12) == pluvaro::ErrorCode::IllegalFunctionCall
                     ? "mode 12 refused"
                     : "mode 12 accepted");
    (void)screen.setColour(14, 1);
    (void)screen.locate(2, 3);
    (void)screen.printText(probeText, false);
    logLine(log, "ready");
    try {
      for (;;) {
        const pluvaro::KeyText key = machine->pollKey();
        machine->checkEvents();
        if (key.empty()) {
          machine->idle();
          continue;
        }
        std::string line = "key";
        for (std::size_t i = 0; i < key.size(); ++i) line += " " + std::to_string(key[i]);
        logLine(log, line);
        if (key == pluvaro::keys::Esc) break;
      }
      status = 0;
    } catch (const pluvaro::ProgramEnd& end) {
      status = end.exitStatus;
    }
  }
  logLine(log, "end " + std::to_string(status));
  std::fclose(log);
  return status;
}
