// Drives the terminal host through the text mode and the graphics modes for the sixel tests.
// It writes to the log file given as argument whether the terminal shows graphics ("graphics" or
// "text only"), and then goes through its phases, each ended by the key n: the text mode with a
// line of text ("text"); mode 12 drawn for a while, after which the screen is written to
// shot12.png in the directory given as second argument ("shot 12"); the same in mode 13
// ("shot 13"); the text mode again ("text"). Esc ends the run in any phase. A text-only terminal
// stays in the first phase. When the run ends the host writes the last screen to standard output.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/devices/terminal/terminal_device.hpp"
#include "platform/shared/os/system_wall_clock.hpp"
#include "platform/shared/pacing/paced_host.hpp"
#include "platform/shared/png/screen_picture.hpp"
#include "services/machine.hpp"
#include "services/unwind.hpp"

namespace {

constexpr char probeText[] = "Pluvaro terminal probe";

void logLine(std::FILE* log, const std::string& line) {
  std::fprintf(log, "%s\n", line.c_str());
  std::fflush(log);
}

// Serves the host until n (true) or Esc (false) is typed.
bool waitForNext(pluvaro::Machine& machine) {
  for (;;) {
    const pluvaro::KeyText key = machine.pollKey();
    machine.checkEvents();
    if (key == pluvaro::keys::Esc) return false;
    if (key == pluvaro::KeyText::character('n')) return true;
    machine.idle();
  }
}

// Points, lines, frames and filled boxes all over the screen for about a second of the emulated
// PC, the host served in between, so that many pictures of the changes are sent; then the screen as
// it stands is written to `shot`.
void drawForAWhile(pluvaro::Machine& machine, const std::filesystem::path& shot) {
  pluvaro::Screen& screen = machine.screen;
  const pluvaro::ScreenState& state = screen.state();
  std::minstd_rand random(state.mode);
  const auto coordinate = [&](int limit) {
    return static_cast<std::int16_t>(std::uniform_int_distribution<int>(0, limit - 1)(random));
  };
  for (int step = 0; step < 1000; ++step) {
    const auto colour = static_cast<std::int16_t>(
        std::uniform_int_distribution<int>(0, pluvaro::paletteSize(state.mode) - 1)(random));
    const std::int16_t x = coordinate(state.pixelWidth), y = coordinate(state.pixelHeight);
    switch (step % 50) {
      case 0:
        (void)screen.fillBox(x, y, static_cast<std::int16_t>(x + 60),
                             static_cast<std::int16_t>(y + 40), colour);
        break;
      case 25:
        (void)screen.drawBox(x, y, coordinate(state.pixelWidth), coordinate(state.pixelHeight),
                             colour);
        break;
      case 10:
      case 30:
        (void)screen.drawLine(x, y, coordinate(state.pixelWidth), coordinate(state.pixelHeight),
                              colour);
        break;
      default:
        (void)screen.drawLine(x, y, x, y, colour);
        break;
    }
    // A key poll spends the emulated PC's time, as the program's loops do.
    (void)machine.pollKey();
    machine.checkEvents();
  }
  (void)pluvaro::writePalettePng(shot, pluvaro::pictureOf(screen));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: terminal_picture_probe LOGFILE SHOTDIR\n");
    return 2;
  }
  std::FILE* log = std::fopen(argv[1], "w");
  if (log == nullptr) return 2;
  const std::filesystem::path shots = argv[2];
  pluvaro::SystemWallClock clock;
  const auto terminal = pluvaro::TerminalDevice::open();
  if (!terminal) {
    logLine(log, "no terminal: " + terminal.error());
    return 3;
  }
  pluvaro::PacedHost paced(**terminal, clock);
  pluvaro::PacedHost* host = &paced;
  int status = 1;
  {
    auto machine = std::make_unique<pluvaro::Machine>(*host);
    pluvaro::Screen& screen = machine->screen;
    const bool graphics = host->canShowMode(12);
    logLine(log, graphics ? "graphics" : "text only");
    try {
      (void)screen.setColour(14, 1);
      (void)screen.printText(probeText, true);
      logLine(log, "text");
      bool going = waitForNext(*machine);
      while (going && !graphics) going = waitForNext(*machine);
      for (const int mode : {12, 13}) {
        if (!going) break;
        (void)screen.setScreenMode(static_cast<std::int16_t>(mode));
        drawForAWhile(*machine, shots / ("shot" + std::to_string(mode) + ".png"));
        logLine(log, "shot " + std::to_string(mode));
        going = waitForNext(*machine);
      }
      if (going) {
        (void)screen.setScreenMode(0);
        (void)screen.printText(probeText, true);
        logLine(log, "text");
        while (waitForNext(*machine)) {
        }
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
