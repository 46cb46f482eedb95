// pluvaro.exe, Pluvaro in a window on Windows. Like pluvaro on Linux it has no options and keeps
// its settings in pluvaro.cfg in its current directory; the Start menu starts it in
// %APPDATA%\Pluvaro, where the screen saver keeps its settings too.
#include <windows.h>

#include <memory>

#include "platform/devices/windows/win32_device.hpp"
#include "windows_report.hpp"
#include "windows_run.hpp"

namespace {

constexpr char executable[] = "pluvaro";

}  // namespace

int main(int argc, char**) {
  if (argc > 1) {
    pluvaro::reportToUser(executable, "no options; settings are kept in pluvaro.cfg");
    return 2;
  }
  const auto device = pluvaro::Win32Device::open(pluvaro::Win32Window::Role::Window, nullptr);
  if (!device) {
    pluvaro::reportToUser(executable, "cannot open a window: " + device.error());
    return 1;
  }
  return pluvaro::runOnWindows(**device, executable, true);
}
