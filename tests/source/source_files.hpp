#pragma once
// The project's own source files, read as text for the tests of its structure.
#include <filesystem>
#include <string>
#include <vector>

namespace pluvaro::testing {

// The .cpp and .hpp files below `folder` of the source tree, as paths relative to the tree.
std::vector<std::filesystem::path> sourceFilesIn(const std::string& folder);
std::string sourceText(const std::filesystem::path& relative);

}  // namespace pluvaro::testing
