/*
 * Resolves the running executable through /proc/self/exe and looks for pluvaro-sim in the same
 * folder, returning its path only if this process has execute permission for it.
 */
#include "platform/shared/os/simulator_beside.hpp"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace pluvaro {

std::optional<std::string> simulatorBesideThisProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  const std::filesystem::path simulator = self.parent_path() / "pluvaro-sim";
  if (access(simulator.c_str(), X_OK) != 0) return std::nullopt;
  return simulator.string();
}

}  // namespace pluvaro
