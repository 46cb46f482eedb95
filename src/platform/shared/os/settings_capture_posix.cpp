#include "platform/shared/os/settings_capture.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace pluvaro {

StartupSettings captureStartupSettings(const std::filesystem::path& file) {
  StartupSettings settings;
  // Without O_NONBLOCK a named pipe of that name would hold the open until someone writes to it,
  // before the program could refuse it; a regular file reads the same either way.
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) {
    if (errno != ENOENT) settings.unreadable = std::strerror(errno);
    return settings;
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    settings.unreadable = "not a regular file";
    close(descriptor);
    return settings;
  }
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      settings.unreadable = std::strerror(errno);
      break;
    }
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
    if (bytes.size() > maxCapturedSettingsBytes) {
      settings.unreadable = "larger than " + std::to_string(maxCapturedSettingsBytes) + " bytes";
      break;
    }
  }
  close(descriptor);
  if (settings.unreadable.empty()) {
    settings.bytes = std::move(bytes);
    settings.readOnly = access(file.c_str(), W_OK) != 0;
  }
  return settings;
}

}  // namespace pluvaro
