#include "platform/shared/recipe/kept_recipe.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/shared/files/whole_file.hpp"
#include "platform/shared/os/simulator_beside.hpp"
#include "platform/shared/png/kept_picture.hpp"
#include "platform/shared/recipe/recipe_script.hpp"

namespace pluvaro {
namespace {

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
