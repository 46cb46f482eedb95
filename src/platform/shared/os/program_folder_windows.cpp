#include "platform/shared/os/program_folder.hpp"

#include <windows.h>

#include <string>

namespace pluvaro {

std::optional<std::filesystem::path> programFolder() {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length == 0) return std::nullopt;
    if (length < self.size()) {
      self.resize(length);
      break;
    }
    // Cut short to fit: a longer buffer holds it whole.
    self.resize(self.size() * 2);
  }
  return std::filesystem::path(self).parent_path();
}

}  // namespace pluvaro
