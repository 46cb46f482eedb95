/*
 * Writes the script to a temporary file, gives it its run permissions there and commits it under
 * its final name only after every byte is written and the descriptor closed. Any failure before
 * the commit returns with the system's reason.
 */
#include "platform/shared/os/executable_script.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/shared/files/whole_file.hpp"

namespace pluvaro {

Result<void> writeExecutableScript(const std::filesystem::path& file, const std::string& text) {
  Result<WholeFile> whole = WholeFile::create(file);
  if (!whole) return Failure{file.string() + ": " + whole.error()};
  const std::filesystem::path& temporary = whole->temporary();
  // There is no O_CREAT, so the temporary file must exist by now.
  const int descriptor = open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (descriptor < 0) return Failure{file.string() + ": " + std::strerror(errno)};
  struct stat status {};
  if (fstat(descriptor, &status) == 0) {
    // Each read bit moves two places down to the run bit of the same class: 0640 becomes 0750.
    fchmod(descriptor, (status.st_mode & 07777) | ((status.st_mode & 0444) >> 2));
  }
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t count = write(descriptor, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // The message is built before close, which may change errno; a write of 0 bytes sets no
      // errno, so it is reported as a full disk.
      Failure failure{file.string() + ": " + std::strerror(count < 0 ? errno : ENOSPC)};
      close(descriptor);
      return failure;
    }
    written += static_cast<std::size_t>(count);
  }
  if (close(descriptor) != 0) return Failure{file.string() + ": " + std::strerror(errno)};
  if (const Result<void> committed = whole->commit(); !committed) {
    return Failure{file.string() + ": " + committed.error()};
  }
  return {};
}

}  // namespace pluvaro
