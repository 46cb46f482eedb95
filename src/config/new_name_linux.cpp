#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "config/system_files.hpp"

namespace pluvaro {

int nameWithoutReplacing(const char* from, const char* to) {
  // A link fails when the name is taken, where a rename would replace what another program (a
  // second copy started at the same moment) has made there meanwhile.
  if (::link(from, to) == 0) {
    ::unlink(from);
    return 0;
  }
  const int error = errno;
  // A file system without hard links (FAT, some network and FUSE ones): a rename that refuses a
  // taken name does the same.
  if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0 ? 0 : errno;
  }
  return error;
}

}  // namespace pluvaro
