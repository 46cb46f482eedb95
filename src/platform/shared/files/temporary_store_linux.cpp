/*
 * Opens a read-write stream on a file without a name: made so by O_TMPFILE, or named by mkostemp
 * and unlinked before the stream is built on its descriptor.
 */
#include "platform/shared/files/temporary_store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace pluvaro {

std::filesystem::path temporaryFolder() {
  const char* named = std::getenv("TMPDIR");
  return named != nullptr && *named != '\0' ? std::filesystem::path(named)
                                            : std::filesystem::path("/tmp");
}

Result<OpenFile> openUnnamedFile(const std::filesystem::path& folder) {
  auto failed = [&] {
    return Failure{"cannot make a temporary file in " + folder.string() + ": " +
                   std::generic_category().message(errno)};
  };
  int descriptor = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    // A file system without unnamed files: a named one, unlinked at once.
    std::string name = (folder / "pluvaro-XXXXXX").string();
    // mkostemp writes the name it chose over the X's in place, so unlink below gets the real name.
    descriptor = mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) return failed();
    unlink(name.c_str());
  }
  OpenFile file(fdopen(descriptor, "w+b"));
  if (!file) {
    // No stream owns the descriptor yet, and close may change errno, which failed() reads for its
    // message.
    const int error = errno;
    close(descriptor);
    errno = error;
    return failed();
  }
  return file;
}

}  // namespace pluvaro
