/*
 * Lists a folder's C++ files and reads them as text, linked by paths relative to
 * PLUVARO_SOURCE_DIR.
 */
#include "source_files.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace pluvaro::testing {

namespace fs = std::filesystem;

std::vector<fs::path> sourceFilesIn(const std::string& folder) {
  const fs::path top = PLUVARO_SOURCE_DIR;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(top / folder)) {
    const fs::path& path = entry.path();
    if (entry.is_regular_file() && (path.extension() == ".cpp" || path.extension() == ".hpp")) {
      files.push_back(fs::relative(path, top));
    }
  }
  // Directory iteration has no specified order; sorting makes failures appear alike on each run.
  std::sort(files.begin(), files.end());
  return files;
}

std::string sourceText(const fs::path& relative) {
  // A file that does not open yields empty text, not an error.
  std::ifstream in(fs::path(PLUVARO_SOURCE_DIR) / relative);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace pluvaro::testing
