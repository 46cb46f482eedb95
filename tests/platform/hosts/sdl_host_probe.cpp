// Drives the SDL host for the window tests: shows a test pattern (four quadrants in colours 1, 4,
// 2 and 14) in the mode given as argument (12 by default), after waiting the milliseconds given
// as a second argument with its window open and nothing drawn yet, then polls keys and prints each
// key text as "key" followed by its codes, until the host ends the run; then prints "end" and the
// exit status, and returns it. With a third argument, the key M changes to the mode it names, draws
// the pattern there and prints "mode" and the mode.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/devices/sdl/sdl_device.hpp"
#include "platform/shared/os/system_wall_clock.hpp"
#include "platform/shared/pacing/paced_host.hpp"
#include "platform/shared/recipe/folder_picture_keeper.hpp"
#include "services/machine.hpp"
#include "services/unwind.hpp"

namespace {

void drawQuadrants(pluvaro::Screen& screen) {
  const pluvaro::ScreenState& state = screen.state();
  const auto right = static_cast<std::int16_t>(state.pixelWidth - 1);
  const auto bottom = static_cast<std::int16_t>(state.pixelHeight - 1);
  const auto midX = static_cast<std::int16_t>(state.pixelWidth / 2);
  const auto midY = static_cast<std::int16_t>(state.pixelHeight / 2);
  (void)screen.fillBox(0, 0, static_cast<std::int16_t>(midX - 1),
                       static_cast<std::int16_t>(midY - 1), 1);
  (void)screen.fillBox(midX, 0, right, static_cast<std::int16_t>(midY - 1), 4);
  (void)screen.fillBox(0, midY, static_cast<std::int16_t>(midX - 1), bottom, 2);
  (void)screen.fillBox(midX, midY, right, bottom, 14);
}

}  // namespace

int main(int argc, char** argv) {
  const auto mode = static_cast<std::int16_t>(argc > 1 ? std::atoi(argv[1]) : 12);
  const int waitMillis = argc > 2 ? std::atoi(argv[2]) : 0;
  const int secondMode = argc > 3 ? std::atoi(argv[3]) : -1;
  pluvaro::SystemWallClock clock;
  const auto window = pluvaro::SdlDevice::open();
  if (!window) {
    std::fprintf(stderr, "sdl_host_probe: %s\n", window.error().c_str());
    return 3;
  }
  pluvaro::FolderPictureKeeper keeper;
  pluvaro::PacedHost paced(**window, clock, &keeper);
  pluvaro::PacedHost* host = &paced;
  std::this_thread::sleep_for(std::chrono::milliseconds(waitMillis));
  int status = 1;
  {
    auto machine = std::make_unique<pluvaro::Machine>(*host);
    if (machine->screen.setScreenMode(mode) != pluvaro::ErrorCode::None) {
      std::fprintf(stderr, "sdl_host_probe: mode %d refused\n", mode);
      return 4;
    }
    drawQuadrants(machine->screen);
    std::printf("ready\n");
    std::fflush(stdout);
    try {
      for (;;) {
        const pluvaro::KeyText key = machine->pollKey();
        machine->checkEvents();
        if (key.empty()) {
          machine->idle();
          continue;
        }
        std::printf("key");
        for (std::size_t i = 0; i < key.size(); ++i) std::printf(" %d", key[i]);
        std::printf("\n");
        if (secondMode >= 0 && key.size() == 1 && (key[0] == 'm' || key[0] == 'M') &&
            machine->screen.setScreenMode(static_cast<std::int16_t>(secondMode)) ==
                pluvaro::ErrorCode::None) {
          drawQuadrants(machine->screen);
          std::printf("mode %d\n", secondMode);
        }
        std::fflush(stdout);
      }
    } catch (const pluvaro::ProgramEnd& end) {
      status = end.exitStatus;
    }
  }
  std::printf("end %d\n", status);
  return status;
}
