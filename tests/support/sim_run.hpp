#pragma once
// Running the program's executables from tests: a fresh temporary directory per test, and a run
// of pluvaro-sim (or another command) with its exit status and output.
#include <filesystem>
#include <string>
#include <vector>

namespace pluvaro::testing {

// A directory that exists for the lifetime of the object and is removed with it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

struct RunResult {
  int exitStatus = -1;  // the exit status, or 128 + signal when the process was killed
  std::string out;
  std::string err;
  long peakMemoryKiB = 0;  // the child's peak resident memory
};

// Runs `program` with `args` and no standard input, collecting its output.
RunResult runProcess(const std::string& program, const std::vector<std::string>& args);

// Runs pluvaro-sim with `--dir dir` followed by `args`.
RunResult runSim(const std::filesystem::path& dir, const std::vector<std::string>& args);

// The same as an ordinary user even when the tests run as root (for whom file permissions do not
// hold): the run is dropped to the user nobody, and `dir` is opened up for it beforehand.
RunResult runSimUnprivileged(const std::filesystem::path& dir,
                             const std::vector<std::string>& args);

// Runs `program` with `args` as on a full disk: no file may grow (a file size limit of 0, with the
// signal it raises ignored, so that writes fail with EFBIG), though files may be created.
RunResult runOnFullDisk(const std::string& program, const std::vector<std::string>& args);
// The same with files allowed to grow to `kib` KiB (and no further).
RunResult runWithFileSizeLimit(const std::string& program, const std::vector<std::string>& args,
                               unsigned kib);

std::string readFileBytes(const std::filesystem::path& file);
void writeFileBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace pluvaro::testing
