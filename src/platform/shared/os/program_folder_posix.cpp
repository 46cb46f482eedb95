/*
 * Follows the /proc/self/exe link to the running executable and returns its parent folder, or
 * nothing when the link cannot be read.
 */
#include "platform/shared/os/program_folder.hpp"

#include <system_error>

namespace pluvaro {

std::optional<std::filesystem::path> programFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return self.parent_path();
}

}  // namespace pluvaro
