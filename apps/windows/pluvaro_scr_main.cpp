// pluvaro.scr, Pluvaro as a Windows screen saver: /s full screen over every monitor, /p HWND the
// live preview in the Screen Saver Settings dialog, /c (or nothing) the settings dialog. All
// three use the settings in %APPDATA%\Pluvaro. One saver and one settings dialog run at a time:
// a second ends at once, the settings' bringing the first to the front.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/windows/begin_at_random.hpp"
#include "platform/devices/windows/scr_arguments.hpp"
#include "platform/devices/windows/settings_dialog.hpp"
#include "platform/devices/windows/settings_folder.hpp"
#include "platform/devices/windows/windows_device.hpp"
#include "platform/shared/pacing/begin_choice.hpp"
#include "windows_report.hpp"
#include "windows_run.hpp"

namespace {

constexpr char executable[] = "pluvaro.scr";

pluvaro::Result<std::unique_ptr<pluvaro::WindowsDevice>> openDevice(
    const pluvaro::ScrArguments& arguments) {
  using Role = pluvaro::WindowsWindow::Role;
  if (arguments.run == pluvaro::ScrArguments::Run::Preview) {
    return pluvaro::WindowsDevice::open(
        Role::Preview, reinterpret_cast<HWND>(static_cast<std::uintptr_t>(arguments.window)));
  }
  return pluvaro::WindowsDevice::open(Role::Saver, nullptr);
}

// The mutex of a run that goes one at a time (scr_arguments.hpp), held until the program ends.
class SingleInstance {
 public:
  explicit SingleInstance(std::string_view name) {
    const std::wstring wide(name.begin(), name.end());
    mutex_ = CreateMutexW(nullptr, FALSE, wide.c_str());
    alreadyRunning_ = mutex_ != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
  }
  ~SingleInstance() {
    if (mutex_ != nullptr) CloseHandle(mutex_);
  }
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  bool alreadyRunning() const { return alreadyRunning_; }

 private:
  HANDLE mutex_ = nullptr;
  bool alreadyRunning_ = false;
};

std::wstring fileNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The name of the executable file of process `id`, or nothing when it cannot be asked.
std::wstring executableOf(DWORD id) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) return {};
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = MAX_PATH;
  const bool found = QueryFullProcessImageNameW(process, 0, path.data(), &length) != 0;
  CloseHandle(process);
  return found ? fileNameOf(path.substr(0, length)) : std::wstring{};
}

// Brings the settings dialog of the pluvaro.scr that runs already to the front, or the message
// it shows over it: a dialog window of another process of the same executable.
void bringSettingsToFront() {
  struct Search {
    std::wstring executable;
    HWND found = nullptr;
  } search;
  std::wstring own(MAX_PATH, L'\0');
  own.resize(GetModuleFileNameW(nullptr, own.data(), MAX_PATH));
  search.executable = fileNameOf(own);
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(data);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        // The class of every dialog and message box.
        if (std::wstring_view(name) != L"#32770" || process == GetCurrentProcessId() ||
            !IsWindowVisible(window) ||
            CompareStringOrdinal(executableOf(process).c_str(), -1, search.executable.c_str(), -1,
                                 TRUE) != CSTR_EQUAL) {
          return TRUE;
        }
        search.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return;
  // Raised as well as activated: wine without a window manager only raises on the first.
  BringWindowToTop(search.found);
  SetForegroundWindow(search.found);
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
  std::optional<SingleInstance> single;
  if (const std::optional<std::string_view> name = pluvaro::singleInstanceName(parsed->run)) {
    single.emplace(*name);
    if (single->alreadyRunning()) {
      if (parsed->run == pluvaro::ScrArguments::Run::Settings) bringSettingsToFront();
      return 0;
    }
  }
  // A preview that cannot start says so quietly: the dialog shows its own picture then.
  const bool messageBox = parsed->run != pluvaro::ScrArguments::Run::Preview;
  std::string why;
  if (!pluvaro::enterSettingsFolder(why)) {
    pluvaro::reportToUser(executable, why, messageBox);
    return 1;
  }
  if (parsed->run == pluvaro::ScrArguments::Run::Settings) {
    const auto owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(parsed->window));
    if (!pluvaro::runSettingsDialog(owner)) {
      pluvaro::reportToUser(executable, "cannot show the settings dialog");
      return 1;
    }
    return 0;
  }
  // The saver and its preview begin at a picture drawn at random unless the settings dialog's
  // choice says the first, so that activations do not all begin alike.
  const std::optional<int> beginAtPicture =
      pluvaro::beginAtRandom() ? pluvaro::pictureToBeginAt({pluvaro::BeginChoice::Kind::Random})
                               : std::nullopt;
  const auto device = openDevice(*parsed);
  if (!device) {
    pluvaro::reportToUser(executable, device.error(), messageBox);
    return 1;
  }
  return pluvaro::runOnWindows(**device, executable, messageBox, beginAtPicture);
}
