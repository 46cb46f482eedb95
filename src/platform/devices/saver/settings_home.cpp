/*
 * Picks the settings directory from two environment values without touching the disk, then in a
 * separate step creates and enters it, with each failure returned as a message.
 */
#include "platform/devices/saver/settings_home.hpp"

#include <system_error>

namespace pluvaro {

Result<std::filesystem::path> settingsHome(const char* xdgConfigHome, const char* home) {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules ask.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    return std::filesystem::path(xdgConfigHome) / "pluvaro";
  }
  if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".config" / "pluvaro";
  return Failure{"no home directory for the settings (HOME is not set)"};
}

Result<void> enterSettingsHome(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  // Skipped when creating failed, so `error` still holds the first failure for the message.
  if (!error) std::filesystem::current_path(directory, error);
  if (error) return Failure{"cannot use " + directory.string() + ": " + error.message()};
  return {};
}

}  // namespace pluvaro
