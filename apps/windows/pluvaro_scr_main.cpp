// pluvaro.scr, Pluvaro as a Windows screen saver: /s full screen over every monitor, /p HWND the
// live preview in the Screen Saver Settings dialog, /c (or nothing) the settings in Pluvaro's
// own window. All three use the settings in %APPDATA%\Pluvaro.
#include <windows.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/devices/windows/scr_arguments.hpp"
#include "platform/devices/windows/settings_folder.hpp"
#include "platform/devices/windows/win32_device.hpp"
#include "windows_report.hpp"
#include "windows_run.hpp"

namespace {

constexpr char executable[] = "pluvaro.scr";

pluvaro::Result<std::unique_ptr<pluvaro::Win32Device>> openDevice(
    const pluvaro::ScrArguments& arguments) {
  using Role = pluvaro::Win32Window::Role;
  const auto window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(arguments.window));
  switch (arguments.run) {
    case pluvaro::ScrArguments::Run::FullScreen:
      return pluvaro::Win32Device::open(Role::Saver, nullptr);
    case pluvaro::ScrArguments::Run::Preview:
      return pluvaro::Win32Device::open(Role::Preview, window);
    case pluvaro::ScrArguments::Run::Settings:
      break;
  }
  return pluvaro::Win32Device::open(Role::Window, window);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const std::optional<pluvaro::ScrArguments> parsed = pluvaro::parseScrArguments(arguments);
  if (!parsed) {
    pluvaro::reportToUser(executable,
                          "unknown arguments; a screen saver takes /s (full screen), /p HWND "
                          "(preview) or /c (settings)");
    return 2;
  }
  // A preview that cannot start says so quietly: the dialog shows its own picture then.
  const bool messageBox = parsed->run != pluvaro::ScrArguments::Run::Preview;
  std::string why;
  if (!pluvaro::enterSettingsFolder(why)) {
    pluvaro::reportToUser(executable, why, messageBox);
    return 1;
  }
  const auto device = openDevice(*parsed);
  if (!device) {
    pluvaro::reportToUser(executable, device.error(), messageBox);
    return 1;
  }
  return pluvaro::runOnWindows(**device, executable, messageBox);
}
