// Every C++ file of the repository stays as clang-format, with the repository's .clang-format,
// makes it: a file that drifts fails here, and clang-format names each line that differs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "source_files.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

TEST(SourceFormat, EveryCppFileIsAsClangFormatMakesIt) {
  std::vector<std::string> args{"--dry-run", "-Werror", "--style=file"};
  for (const std::string folder : {"src", "apps", "tests", "bench", "tools"}) {
    for (const auto& file : sourceFilesIn(folder)) {
      args.push_back((std::filesystem::path(PLUVARO_SOURCE_DIR) / file).string());
    }
  }
  const RunResult run = runProcess("clang-format", args);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

}  // namespace
}  // namespace pluvaro::testing
