#include <fcntl.h>
#include <io.h>
#include <process.h>

#include <cerrno>
#include <cstdio>

#include "config/system_files.hpp"

namespace pluvaro {

int openFile(const char* name, int flags, int permissions) {
  // Bytes as they are (no newline translation), and no handle inherited by programs started
  // later.
  return ::open(name, flags | O_BINARY | O_NOINHERIT, permissions);
}

// Windows' C runtime has no positional transfers; the program has one thread and the file has
// one user, so a seek before each transfer does the same.
ssize_t readAt(int descriptor, void* bytes, std::size_t count, off_t offset) {
  if (_lseek(descriptor, offset, SEEK_SET) < 0) return -1;
  return _read(descriptor, bytes, static_cast<unsigned>(count));
}

ssize_t writeAt(int descriptor, const void* bytes, std::size_t count, off_t offset) {
  if (_lseek(descriptor, offset, SEEK_SET) < 0) return -1;
  return _write(descriptor, bytes, static_cast<unsigned>(count));
}

int syncToDisk(int descriptor) {
  return _commit(descriptor);
}

int processId() {
  return _getpid();
}

bool nameTaken(const char* name) {
  struct stat status {};
  return stat(name, &status) == 0 || errno != ENOENT;
}

int nameWithoutReplacing(const char* from, const char* to) {
  // The C runtime's rename never replaces an existing file.
  if (std::rename(from, to) == 0) return 0;
  const int error = errno;
  return nameTaken(to) ? EEXIST : error;
}

// Windows has no disk quotas in errno's terms, and no sockets in the file system.
bool quotaExceeded(int /*error*/) {
  return false;
}

bool isSocket(mode_t /*mode*/) {
  return false;
}

}  // namespace pluvaro
