#pragma once
// Unnamed temporary files: what a run keeps until its end (a film's frames) on disk rather than
// in memory, gone when the file is closed or the process ends in any way, a kill included.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "services/result.hpp"

namespace pluvaro {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// Where temporary files go: TMPDIR when it is set and not empty, else /tmp. (Windows: the
// user's temporary folder.)
std::filesystem::path temporaryFolder();

// An unnamed file in `folder`, open for reading and writing; fails with the reason, which names
// the folder.
Result<OpenFile> openUnnamedFile(const std::filesystem::path& folder);

}  // namespace pluvaro
