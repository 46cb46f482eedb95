#include "platform/shared/files/temporary_store.hpp"

#include <cerrno>
#include <string>
#include <system_error>

namespace pluvaro {

std::filesystem::path temporaryFolder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path(".") : folder;
}

Result<OpenFile> openUnnamedFile(const std::filesystem::path& folder) {
  // The C runtime's own temporary file, deleted when it is closed. (The Windows build makes no
  // films, the only users of these files.)
  OpenFile file(std::tmpfile());
  if (!file) {
    return Failure{"cannot make a temporary file in " + folder.string() + ": " +
                   std::generic_category().message(errno)};
  }
  return file;
}

}  // namespace pluvaro
