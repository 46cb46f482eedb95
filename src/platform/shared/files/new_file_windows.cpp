/*
 * Lets _O_EXCL make the existence test and the creation one step, then closes the descriptor,
 * leaving only the file.
 */
#include "platform/shared/files/new_file.hpp"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace pluvaro {

bool createNewFile(const std::filesystem::path& file) {
  const int descriptor =
      _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (descriptor < 0) return false;
  _close(descriptor);
  return true;
}

}  // namespace pluvaro
