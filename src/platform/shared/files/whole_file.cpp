#include "platform/shared/files/whole_file.hpp"

#include <cerrno>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "platform/shared/files/new_file.hpp"

namespace pluvaro {
namespace {

// Why no file may take the place of what `target` names; nothing when one may (a regular file,
// nothing at all, or a symbolic link to either, which the rename replaces).
std::optional<std::string> refusalOfKind(const std::filesystem::path& target) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(target, error);
  switch (status.type()) {
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::regular:
      return std::nullopt;
    case std::filesystem::file_type::directory:
      return "it is a directory";
    case std::filesystem::file_type::fifo:
      return "it is a named pipe";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
      return "it is a device";
    case std::filesystem::file_type::socket:
      return "it is a socket";
    case std::filesystem::file_type::none:
      // The name cannot be looked at (a folder on the way that may not be searched): the
      // creation of the temporary file says why.
      return std::nullopt;
    default:
      return "it is not a regular file";
  }
}

// Names tried for the temporary file before giving up: each clash is another writer's file.
constexpr int temporaryNameTries = 100;

std::string randomLetters(std::mt19937& random) {
  static constexpr char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  std::string text(6, ' ');
  for (char& c : text) c = letters[pick(random)];
  return text;
}

}  // namespace

WholeFile::WholeFile(std::filesystem::path target, std::filesystem::path temporary)
    : target_(std::move(target)), temporary_(std::move(temporary)) {}

WholeFile::WholeFile(WholeFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::exchange(other.temporary_, {})) {}

WholeFile::~WholeFile() {
  removeTemporary();
}

void WholeFile::removeTemporary() {
  if (temporary_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
  temporary_.clear();
}

Result<WholeFile> WholeFile::create(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path();
  std::error_code error;
  if (!std::filesystem::is_directory(folder.empty() ? "." : folder, error)) {
    return Failure{"there is no directory " + folder.string()};
  }
  if (const std::optional<std::string> refusal = refusalOfKind(target)) return Failure{*refusal};
  std::mt19937 random(std::random_device{}());
  const std::string hidden = "." + target.filename().string() + ".";
  for (int attempt = 0; attempt < temporaryNameTries; ++attempt) {
    std::filesystem::path temporary = folder / (hidden + randomLetters(random));
    if (createNewFile(temporary)) return WholeFile(target, std::move(temporary));
    if (errno != EEXIST) break;
  }
  const std::string reason = std::generic_category().message(errno);
  return Failure{"cannot create a file in " +
                 (folder.empty() ? "the current directory" : folder.string()) + ": " + reason};
}

Result<void> WholeFile::commit() {
  std::error_code error;
  std::filesystem::rename(temporary_, target_, error);
  if (error) return Failure{"cannot put the file in place: " + error.message()};
  temporary_.clear();
  return {};
}

Result<void> checkWholeFileTarget(const std::filesystem::path& target) {
  Result<WholeFile> trial = WholeFile::create(target);
  if (!trial) return Failure{trial.error()};
  return {};
}

}  // namespace pluvaro
