// pluvaro.exe, Pluvaro in a window on Windows. It keeps its settings where the screen saver
// keeps its own, in %APPDATA%\Pluvaro (so that a double click in Program Files never writes
// there), or in the folder that --dir names; it takes the Linux window's --fullscreen, --speed
// and --begin; --help shows the options, the keys and where the files go.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/devices/windows/settings_folder.hpp"
#include "platform/devices/windows/window_arguments.hpp"
#include "platform/devices/windows/windows_device.hpp"
#include "windows_report.hpp"
#include "windows_run.hpp"

namespace {

constexpr char executable[] = "pluvaro";

std::string utf8(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

// The arguments in UTF-8 from the wide command line: main's own are in the ANSI code page, in
// which a folder's name may not fit.
std::vector<std::string> commandLine() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide != nullptr && i < count; ++i) arguments.push_back(utf8(wide[i]));
  LocalFree(static_cast<HLOCAL>(wide));
  return arguments;
}

std::wstring wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring units(static_cast<std::size_t>(length > 0 ? length - 1 : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, units.data(), length);
  return units;
}

void showInformation(const std::string& text) {
  MessageBoxW(nullptr, wide(text).c_str(), L"Pluvaro", MB_OK | MB_ICONINFORMATION);
}

constexpr char usage[] =
    "pluvaro.exe [--dir FOLDER] [--fullscreen] [--speed S] [--begin B] | --help | --version";
constexpr char keys[] =
    "Shows Pluvaro's pictures in a window. F1 opens the settings form (Instellingen), Esc "
    "leaves.\n"
    "\n"
    "--dir FOLDER: read and write pluvaro.cfg in FOLDER\n"
    "--fullscreen: start in full screen\n"
    "--speed S: the emulated PC's speed at the start, a multiple of the default: 1/8, 1/4, 1/2, "
    "1, 2, 4, 8, 16, 32, 64 or fastest (default 1)\n"
    "--begin B: where the pictures, the same sequence at every start, are shown from: first (the "
    "start, with the title screen when it is on; the default), N (from picture N, the pictures "
    "before it drawn unseen, quickly) or random (from a picture drawn at random among the first "
    "ones); the title names the picture, and --begin N shows it again\n"
    "\n"
    "The window's own keys, which the program never sees:\n"
    "Alt+Enter: window or full screen\n"
    "Ctrl+F11, Ctrl+F12: the emulated PC slower, faster\n"
    "Ctrl+F5: keep the picture as pluvaro-YYYYMMDD-HHMMSS.png in the Pictures folder\n"
    "Ctrl+F6: keep it with its recipe, pluvaro-YYYYMMDD-HHMMSS.ps1, beside it";

std::string whereTheSettingsGo() {
  std::string why;
  const std::optional<std::filesystem::path> folder = pluvaro::settingsFolder(why);
  const std::string settings =
      folder ? reinterpret_cast<const char*>(folder->u8string().c_str()) : "%APPDATA%\\Pluvaro";
  return "Settings: pluvaro.cfg in " + settings +
         ", which the screen saver uses too, or in FOLDER with --dir; made with the defaults "
         "when missing.";
}

// The help in a task dialog, wide enough for its lines (a message box where Windows has none).
void showHelp() {
  const std::wstring instruction = wide(usage), content = wide(keys),
                     footer = wide(whereTheSettingsGo());
  using TaskDialogIndirectCall = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
  // The common controls of version 6, which the manifest asks for, have it.
  const auto taskDialog = reinterpret_cast<TaskDialogIndirectCall>(
      reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"comctl32.dll"), "TaskDialogIndirect")));
  TASKDIALOGCONFIG dialog{};
  dialog.cbSize = sizeof dialog;
  dialog.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
  dialog.dwCommonButtons = TDCBF_OK_BUTTON;
  dialog.pszWindowTitle = L"Pluvaro";
  dialog.pszMainIcon = TD_INFORMATION_ICON;
  dialog.pszMainInstruction = instruction.c_str();
  dialog.pszContent = content.c_str();
  dialog.pszFooter = footer.c_str();
  dialog.cxWidth = 320;  // dialog units: the longest key's line on one line
  if (taskDialog == nullptr || taskDialog(&dialog, nullptr, nullptr, nullptr) != S_OK) {
    showInformation(std::string(usage) + "\n\n" + keys + "\n\n" + whereTheSettingsGo());
  }
}

// Enters the folder of the settings: FOLDER of --dir as it is, else %APPDATA%\Pluvaro, made
// when missing.
bool enterFolder(const std::string& folder, std::string& why) {
  if (folder.empty()) return pluvaro::enterSettingsFolder(why);
  std::error_code error;
  std::filesystem::current_path(std::filesystem::path(wide(folder)), error);
  if (error) why = "cannot enter --dir " + folder + ": " + error.message();
  return !error;
}

}  // namespace

int main() {
  const std::vector<std::string> arguments = commandLine();
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  const pluvaro::Result<pluvaro::PluvaroOptions> parsed = pluvaro::parseWindowArguments(views);
  if (!parsed) {
    pluvaro::reportToUser(executable, parsed.error() + " (pluvaro.exe --help tells what it takes)");
    return 2;
  }
  switch (parsed->run) {
    case pluvaro::PluvaroOptions::Run::Help:
      showHelp();
      return 0;
    case pluvaro::PluvaroOptions::Run::Version:
      showInformation("Pluvaro " PLUVARO_VERSION);
      return 0;
    case pluvaro::PluvaroOptions::Run::Program:
      break;
  }
  std::string why;
  if (!enterFolder(parsed->folder, why)) {
    pluvaro::reportToUser(executable, why);
    return 2;
  }
  const auto device = pluvaro::WindowsDevice::open(pluvaro::WindowsWindow::Role::Window, nullptr);
  if (!device) {
    pluvaro::reportToUser(executable, "cannot open a window: " + device.error());
    return 1;
  }
  if (parsed->fullscreen) (*device)->toggleFullScreen();
  return pluvaro::runOnWindows(**device, executable, true, pluvaro::pictureToBeginAt(parsed->begin),
                               parsed->speed);
}
