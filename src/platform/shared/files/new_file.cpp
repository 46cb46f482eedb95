#include "platform/shared/files/new_file.hpp"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace pluvaro {

bool createNewFile(const std::filesystem::path& file) {
#ifdef _WIN32
  const int descriptor =
      _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (descriptor < 0) return false;
  _close(descriptor);
#else
  // Created with the mode the user's umask leaves of 0666, as any file the user writes.
  const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  close(descriptor);
#endif
  return true;
}

}  // namespace pluvaro
