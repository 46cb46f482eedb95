#include "platform/shared/png/kept_picture.hpp"

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/shared/files/new_file.hpp"
#include "platform/shared/png/screen_picture.hpp"

namespace pluvaro {
namespace {

void removeQuietly(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

// Names tried after the stem itself: `stem`-2 to `stem`-999.
constexpr int lastSuffix = 999;

// Creates `folder`/`name``extension` for every extension, none of which may exist yet; on the
// first that does, removes those it created. Whether all were created.
bool claimAll(const std::filesystem::path& folder, const std::string& name,
              const std::vector<std::string>& extensions) {
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    const std::filesystem::path file = folder / (name + extensions[i]);
    if (!createNewFile(file)) {
      const int error = errno;
      for (std::size_t j = 0; j < i; ++j) removeQuietly(folder / (name + extensions[j]));
      errno = error;
      return false;
    }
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

}  // namespace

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
      removeQuietly(folder / (name->string() + extension));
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
