/*
 * Gets the running executable's full path, swaps its file name for pluvaro-sim.exe and returns the
 * result in UTF-8 if a regular file is there.
 */
#include "platform/shared/os/simulator_beside.hpp"

#include <windows.h>

#include <filesystem>
#include <system_error>

namespace pluvaro {

std::optional<std::string> simulatorBesideThisProgram() {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length == 0) return std::nullopt;
    // On success the length leaves out the closing null, so it is below the buffer size; a length
    // equal to the size means a truncated path.
    if (length < self.size()) {
      self.resize(length);
      break;
    }
    // Cut short to fit: a longer buffer holds it whole.
    self.resize(self.size() * 2);
  }
  const std::filesystem::path simulator =
      std::filesystem::path(self).parent_path() / L"pluvaro-sim.exe";
  std::error_code error;
  if (!std::filesystem::is_regular_file(simulator, error)) return std::nullopt;
  // u8string yields UTF-8 whatever the system's code page; its char8_t units are then copied one
  // by one into plain chars.
  const std::u8string text = simulator.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace pluvaro
