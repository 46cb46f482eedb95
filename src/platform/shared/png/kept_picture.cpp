#include "platform/shared/png/kept_picture.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/shared/png/screen_picture.hpp"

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

// Names tried after the stem itself: `stem`-2 to `stem`-999.
constexpr int lastSuffix = 999;

// Creates `folder`/`name``extension` for every extension, none of which may exist yet; on the
// first that does, removes those it created. Whether all were created.
bool claimAll(const std::filesystem::path& folder, const std::string& name,
              const std::vector<std::string>& extensions) {
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    const std::filesystem::path file = folder / (name + extensions[i]);
    const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
      for (std::size_t j = 0; j < i; ++j) unlink((folder / (name + extensions[j])).c_str());
      return false;
    }
    close(descriptor);
  }
  return true;
}

// The first of `stem`, `stem`-2, `stem`-3, ... whose files of every extension could be claimed.
std::optional<std::filesystem::path> claimFreeName(const std::filesystem::path& folder,
                                                   const std::string& stem,
                                                   const std::vector<std::string>& extensions) {
  for (int suffix = 1; suffix <= lastSuffix; ++suffix) {
    const std::string name = suffix == 1 ? stem : stem + "-" + std::to_string(suffix);
    if (claimAll(folder, name, extensions)) return name;
    // Only a name that is taken is worth trying again with the next suffix.
    if (errno != EEXIST) return std::nullopt;
  }
  errno = EEXIST;
  return std::nullopt;
}

std::string claimFailure(const std::filesystem::path& folder) {
  if (errno == EEXIST) return "every name up to -" + std::to_string(lastSuffix) + " is taken";
  return std::strerror(errno) + std::string(" (in ") + folder.string() + ")";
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

std::string keptPictureStem(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "pluvaro-%Y%m%d-%H%M%S", &local);
  return text.data();
}

Result<std::filesystem::path> keepPicture(const Screen& screen, const std::filesystem::path& folder,
                                          const std::string& stem,
                                          const std::vector<std::string>& companions) {
  std::vector<std::string> extensions{".png"};
  extensions.insert(extensions.end(), companions.begin(), companions.end());
  const std::optional<std::filesystem::path> name = claimFreeName(folder, stem, extensions);
  if (!name) {
    return Failure{(folder / (stem + ".png")).string() + ": " + claimFailure(folder)};
  }
  const std::filesystem::path file = folder / (name->string() + ".png");
  const Result<void> status = writePalettePng(file, pictureOf(screen));
  if (!status.ok()) {
    for (const std::string& extension : extensions) {
      unlink((folder / (name->string() + extension)).c_str());
    }
    return Failure{status.error()};
  }
  return file;
}

std::string keptPictureMessage(const Result<std::filesystem::path>& kept) {
  if (!kept) return "could not save: " + kept.error();
  return "saved " + kept->filename().string() + " in " + kept->parent_path().string();
}

}  // namespace pluvaro
