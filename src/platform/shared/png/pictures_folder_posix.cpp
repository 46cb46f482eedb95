// Where Ctrl+F5 keeps pictures on a POSIX desktop.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <system_error>

#include "platform/shared/png/kept_picture.hpp"

extern char** environ;

namespace pluvaro {
namespace {

// The first line that `xdg-user-dir PICTURES` prints; empty when it cannot be run.
std::string xdgPicturesFolder() {
  int ends[2];
  if (pipe(ends) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = "xdg-user-dir";
  char argument[] = "PICTURES";
  char* argv[] = {program, argument, nullptr};
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  std::string output;
  if (spawned == 0) {
    std::array<char, 512> buffer{};
    ssize_t count = 0;
    while ((count = read(ends[0], buffer.data(), buffer.size())) > 0) {
      output.append(buffer.data(), static_cast<std::size_t>(count));
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) output.clear();
  }
  close(ends[0]);
  return output.substr(0, output.find('\n'));
}

// Whether `path` is a folder, or could be made one (with the folders above it).
bool madeFolder(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

std::filesystem::path absoluteOrAsIs(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal();
}

}  // namespace

std::filesystem::path picturesFolder() {
  const char* home = std::getenv("HOME");
  const std::filesystem::path homeFolder = home != nullptr ? home : "";
  const std::filesystem::path xdg = xdgPicturesFolder();
  // xdg-user-dir names the home folder itself when no pictures folder is set up.
  if (!xdg.empty() && xdg != homeFolder && madeFolder(xdg)) return absoluteOrAsIs(xdg);
  if (!homeFolder.empty() && madeFolder(homeFolder / "Pictures")) {
    return absoluteOrAsIs(homeFolder / "Pictures");
  }
  return absoluteOrAsIs(".");
}

}  // namespace pluvaro
