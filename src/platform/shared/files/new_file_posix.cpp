#include "platform/shared/files/new_file.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace pluvaro {

bool createNewFile(const std::filesystem::path& file) {
  // Created with the mode the user's umask leaves of 0666, as any file the user writes.
  const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  close(descriptor);
  return true;
}

}  // namespace pluvaro
