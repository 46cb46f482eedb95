#include <cerrno>
#include <cstdio>

#include "config/system_files.hpp"

namespace pluvaro {

int nameWithoutReplacing(const char* from, const char* to) {
  // The page's file system holds no hard links, and this program is its only user, so nothing can
  // come between the look and the rename.
  if (nameTaken(to)) return EEXIST;
  return std::rename(from, to) == 0 ? 0 : errno;
}

}  // namespace pluvaro
