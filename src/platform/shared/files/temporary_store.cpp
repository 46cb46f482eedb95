#include "platform/shared/files/temporary_store.hpp"

#include <fcntl.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace pluvaro {

std::filesystem::path temporaryFolder() {
#ifdef _WIN32
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path(".") : folder;
#else
  const char* named = std::getenv("TMPDIR");
  return named != nullptr && *named != '\0' ? std::filesystem::path(named)
                                            : std::filesystem::path("/tmp");
#endif
}

Result<OpenFile> openUnnamedFile(const std::filesystem::path& folder) {
  auto failed = [&] {
    return Failure{"cannot make a temporary file in " + folder.string() + ": " +
                   std::generic_category().message(errno)};
  };
#ifdef _WIN32
  // The C runtime's own temporary file, deleted when it is closed. (The Windows build makes no
  // films, the only users of these files.)
  OpenFile file(std::tmpfile());
  if (!file) return failed();
  return file;
#else
  int descriptor = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    // A file system without unnamed files: a named one, unlinked at once.
    std::string name = (folder / "pluvaro-XXXXXX").string();
    descriptor = mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) return failed();
    unlink(name.c_str());
  }
  OpenFile file(fdopen(descriptor, "w+b"));
  if (!file) {
    const int error = errno;
    close(descriptor);
    errno = error;
    return failed();
  }
  return file;
#endif
}

}  // namespace pluvaro
