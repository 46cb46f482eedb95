/*
 * Asks the shell for the roaming application data folder, appends the program's own, and on
 * request creates that folder and makes it the current directory, so that relative file names
 * resolve there.
 */
#include "platform/devices/windows/settings_folder.hpp"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <system_error>

namespace pluvaro {

std::optional<std::filesystem::path> settingsFolder(std::string& why) {
  PWSTR appData = nullptr;
  const HRESULT found =
      SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &appData);
  std::optional<std::filesystem::path> folder;
  if (found == S_OK) folder = std::filesystem::path(appData) / L"Pluvaro";
  // The caller frees this buffer whether or not the call succeeded.
  CoTaskMemFree(appData);
  if (!folder) why = "no application data folder (APPDATA) for the settings";
  return folder;
}

bool enterSettingsFolder(std::string& why) {
  const std::optional<std::filesystem::path> folder = settingsFolder(why);
  if (!folder) return false;
  std::error_code error;
  // The result is also false for a folder that already exists, so `error` decides.
  std::filesystem::create_directories(*folder, error);
  if (!error) std::filesystem::current_path(*folder, error);
  if (error) {
    why = "cannot use " + folder->string() + ": " + error.message();
    return false;
  }
  return true;
}

}  // namespace pluvaro
