// pluvaro.exe, Pluvaro in a window on Windows. Like pluvaro on Linux it has no options and keeps
// its settings in pluvaro.cfg in its current directory; the Start menu starts it in
// %APPDATA%\Pluvaro, where the screen saver keeps its settings too.
#include <windows.h>

#include <memory>

#include "control/program.hpp"
#include "platform/devices/windows/win32_device.hpp"
#include "platform/devices/windows/win32_wall_clock.hpp"
#include "platform/devices/windows/windows_picture_keeper.hpp"
#include "platform/shared/pacing/paced_host.hpp"
#include "windows_report.hpp"

namespace {

constexpr char executable[] = "pluvaro";

}  // namespace

int main(int argc, char**) {
  SetProcessDPIAware();
  if (argc > 1) {
    pluvaro::reportToUser(executable, "no options; settings are kept in pluvaro.cfg");
    return 2;
  }
  const auto device = pluvaro::Win32Device::open(pluvaro::Win32Window::Role::Window, nullptr);
  if (!device) {
    pluvaro::reportToUser(executable, "cannot open a window: " + device.error());
    return 1;
  }
  pluvaro::Win32WallClock clock;
  pluvaro::WindowsPictureKeeper keeper;
  pluvaro::PacedHost host(**device, clock, &keeper);
  // The settings file as the program is about to read it, for the recipes of its pictures.
  host.setStartupSettings(pluvaro::startupSettingsHere());
  const pluvaro::ProgramEnd end = pluvaro::runFreshProgram(host, executable);
  if (!end.report.empty()) pluvaro::reportToUser(executable, end.report);
  for (const std::string& note : host.closingNotes(end)) {
    pluvaro::reportToUser(executable, note, false);
  }
  return end.exitStatus;
}
