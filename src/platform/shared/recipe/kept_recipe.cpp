#include "platform/shared/recipe/kept_recipe.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/shared/files/whole_file.hpp"
#include "platform/shared/png/kept_picture.hpp"
#include "platform/shared/recipe/recipe_script.hpp"

namespace pluvaro {
namespace {

// A settings file beyond this size is not copied into a recipe; the program reads its first 28
// bytes only.
constexpr std::size_t maxSettingsBytes = 65'536;

// Writes `text` to `file`, which keepPicture has claimed, whole or not at all (the claimed empty
// name stays until the script is complete), and lets whoever may read it run it.
Result<void> writeExecutable(const std::filesystem::path& file, const std::string& text) {
  Result<WholeFile> whole = WholeFile::create(file);
  if (!whole) return Failure{file.string() + ": " + whole.error()};
  const std::filesystem::path& temporary = whole->temporary();
  const int descriptor = open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (descriptor < 0) return Failure{file.string() + ": " + std::strerror(errno)};
  struct stat status {};
  if (fstat(descriptor, &status) == 0) {
    fchmod(descriptor, (status.st_mode & 07777) | ((status.st_mode & 0444) >> 2));
  }
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t count = write(descriptor, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      Failure failure{file.string() + ": " + std::strerror(count < 0 ? errno : ENOSPC)};
      close(descriptor);
      return failure;
    }
    written += static_cast<std::size_t>(count);
  }
  if (close(descriptor) != 0) return Failure{file.string() + ": " + std::strerror(errno)};
  if (const Result<void> committed = whole->commit(); !committed) {
    return Failure{file.string() + ": " + committed.error()};
  }
  return {};
}

}  // namespace

StartupSettings captureStartupSettings(const std::filesystem::path& file) {
  StartupSettings settings;
  // Without O_NONBLOCK a named pipe of that name would hold the open until someone writes to it,
  // before the program could refuse it; a regular file reads the same either way.
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) {
    if (errno != ENOENT) settings.unreadable = std::strerror(errno);
    return settings;
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    settings.unreadable = "not a regular file";
    close(descriptor);
    return settings;
  }
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      settings.unreadable = std::strerror(errno);
      break;
    }
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
    if (bytes.size() > maxSettingsBytes) {
      settings.unreadable = "larger than " + std::to_string(maxSettingsBytes) + " bytes";
      break;
    }
  }
  close(descriptor);
  if (settings.unreadable.empty()) {
    settings.bytes = std::move(bytes);
    settings.readOnly = access(file.c_str(), W_OK) != 0;
  }
  return settings;
}

std::optional<std::string> simulatorBesideThisProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  const std::filesystem::path simulator = self.parent_path() / "pluvaro-sim";
  if (access(simulator.c_str(), X_OK) != 0) return std::nullopt;
  return simulator.string();
}

Result<KeptRecipe> keepPictureAndRecipe(const Screen& screen, const SessionRecipe& recipe,
                                        const std::filesystem::path& folder,
                                        const std::string& stem) {
  const std::optional<std::string> missing = missingRecipeReason(recipe);
  const Result<std::filesystem::path> picture = keepPicture(
      screen, folder, stem, missing ? std::vector<std::string>{} : std::vector<std::string>{".sh"});
  if (!picture) return Failure{picture.error()};
  if (missing) return KeptRecipe{*picture, Failure{*missing}};
  std::filesystem::path script = *picture;
  script.replace_extension(".sh");
  const std::string text =
      recipeScript(recipe, picture->filename().string(), simulatorBesideThisProgram());
  if (const Result<void> written = writeExecutable(script, text); !written) {
    return KeptRecipe{*picture, Failure{"could not save the recipe: " + written.error()}};
  }
  return KeptRecipe{*picture, script, recipe.record.fastestFromNanos().has_value()};
}

std::string keptRecipeMessage(const Result<KeptRecipe>& kept) {
  if (!kept) return "could not save: " + kept.error();
  const std::string picture = kept->picture.filename().string();
  const std::string folder = kept->picture.parent_path().string();
  if (!kept->script) return "saved " + picture + " in " + folder + ", " + kept->script.error();
  const std::string approximate =
      kept->approximate ? ", approximate from the fastest step on," : "";
  return "saved " + picture + " and " + kept->script->extension().string() + approximate + " in " +
         folder;
}

}  // namespace pluvaro
