/*
 * Checks the file's attributes first, then reads its bytes in blocks up to the size limit. Bytes
 * and the read-only flag are stored only after the whole read, so an oversized file leaves just a
 * reason.
 */
#include "platform/shared/os/settings_capture.hpp"

#include <windows.h>

#include <fstream>
#include <string>

namespace pluvaro {

StartupSettings captureStartupSettings(const std::filesystem::path& file) {
  StartupSettings settings;
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return settings;  // none there
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    settings.unreadable = "not a regular file";
    return settings;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    settings.unreadable = "cannot open it";
    return settings;
  }
  std::string bytes;
  char buffer[4096];
  // A short last block makes read fail but still counts in gcount: 5000 bytes arrive as 4096, then
  // 904, and a count of 0 ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > maxCapturedSettingsBytes) {
      settings.unreadable = "larger than " + std::to_string(maxCapturedSettingsBytes) + " bytes";
      return settings;
    }
  }
  settings.bytes = std::move(bytes);
  settings.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  return settings;
}

}  // namespace pluvaro
