#include "config/system_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pluvaro {

int openFile(const char* name, int flags, int permissions) {
  // O_NONBLOCK keeps a FIFO or device of that name from hanging the open before it can be
  // refused; on a regular file it changes nothing.
  return ::open(name, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, permissions);
}

ssize_t readAt(int descriptor, void* bytes, std::size_t count, off_t offset) {
  return ::pread(descriptor, bytes, count, offset);
}

ssize_t writeAt(int descriptor, const void* bytes, std::size_t count, off_t offset) {
  return ::pwrite(descriptor, bytes, count, offset);
}

int syncToDisk(int descriptor) {
  return ::fsync(descriptor);
}

int processId() {
  return static_cast<int>(getpid());
}

bool nameTaken(const char* name) {
  struct stat status {};
  return lstat(name, &status) == 0 || errno != ENOENT;
}

bool quotaExceeded(int error) {
  return error == EDQUOT;
}

bool isSocket(mode_t mode) {
  return S_ISSOCK(mode);
}

}  // namespace pluvaro
