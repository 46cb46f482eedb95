// Where Ctrl+F5 keeps pictures on Windows: the user's Pictures folder.
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <system_error>

#include "platform/shared/png/kept_picture.hpp"

namespace pluvaro {

std::filesystem::path picturesFolder() {
  PWSTR folder = nullptr;
  std::filesystem::path found = ".";
  if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &folder) == S_OK) {
    found = folder;
  }
  CoTaskMemFree(folder);
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(found, error);
  return error ? found : absolute;
}

}  // namespace pluvaro
