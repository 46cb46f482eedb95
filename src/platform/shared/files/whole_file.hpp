#pragma once
// A file at a user's path written whole or not at all. The writer writes a temporary file beside
// the target, in its folder, which replaces the name only when it is complete: until then a
// file of that name stays as it was, and a failure (or a stop) removes only the temporary file.
// A symbolic link at the name is replaced by the file, as the output of a Unix tool replaces it.
#include <filesystem>

#include "services/result.hpp"

namespace pluvaro {

class WholeFile {
 public:
  // Creates the temporary file for `target`. Fails, with the reason alone (the caller names the
  // target), when the target's folder does not exist or lets no file be created in it, or when
  // the name is a directory, a named pipe, a device or a socket, which no file may replace.
  static Result<WholeFile> create(const std::filesystem::path& target);

  WholeFile(WholeFile&& other) noexcept;
  WholeFile& operator=(WholeFile&& other) = delete;
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  // Removes the temporary file unless it has replaced the target.
  ~WholeFile();

  // Where the writer writes: an empty file, hidden beside the target (".NAME.XXXXXX").
  const std::filesystem::path& temporary() const { return temporary_; }
  // Renames the written temporary file over the target; fails with the reason alone.
  Result<void> commit();

 private:
  WholeFile(std::filesystem::path target, std::filesystem::path temporary);
  void removeTemporary();

  std::filesystem::path target_;
  std::filesystem::path temporary_;  // empty once renamed, or moved away
};

// Whether `target` can be written as a WholeFile, found out by doing what the writing does
// first (the temporary file is created and removed again), so that a folder that refuses files
// is found as the writing would find it: by its permissions, its read-only file system, or
// anything else that refuses them, for root as for any user.
Result<void> checkWholeFileTarget(const std::filesystem::path& target);

}  // namespace pluvaro
