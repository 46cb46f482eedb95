/*
 * Runs a command as a child and gathers its exit status, peak memory and output, using temporary
 * directories that remove themselves. The other run functions only build an argument list, and all
 * of them end in runProcess. Two of them put bash in front of the command to limit file sizes, and
 * one uses setpriv to give up root.
 */
#include "support/sim_run.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "support/child_process.hpp"

namespace pluvaro::testing {

TempDir::TempDir() {
  // mkdtemp overwrites the X's in this buffer with the name it chose, so path_ can be set only
  // after the call.
  std::string pattern = (std::filesystem::temp_directory_path() / "pluvaro-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have made the directory read-only; make it removable again.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

RunResult runProcess(const std::string& program, const std::vector<std::string>& args) {
  // Output goes to files rather than pipes, so that a chatty child never blocks on a full pipe.
  TempDir scratch;
  ChildOptions options;
  options.standardOutput = scratch / "out";
  options.standardError = scratch / "err";
  std::vector<std::string> command{program};
  command.insert(command.end(), args.begin(), args.end());
  ChildProcess child(command, options);
  const ChildProcess::End end = child.waitToEnd();
  RunResult result;
  result.exitStatus = end.exitStatus;
  result.peakMemoryKiB = end.peakMemoryKiB;
  // Read after the child has ended, so the output is complete, and before scratch goes out of
  // scope and deletes the files.
  result.out = readFileBytes(options.standardOutput);
  result.err = readFileBytes(options.standardError);
  return result;
}

RunResult runSim(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  std::vector<std::string> all{"--dir", dir.string()};
  all.insert(all.end(), args.begin(), args.end());
  return runProcess(PLUVARO_SIM_PATH, all);
}

RunResult runSimUnprivileged(const std::filesystem::path& dir,
                             const std::vector<std::string>& args) {
  // Permissions already bind a user other than root, who could not switch identity anyway.
  if (geteuid() != 0) return runSim(dir, args);
  std::vector<std::string> all{"--reuid=65534",  "--regid=65534", "--clear-groups",
                               PLUVARO_SIM_PATH, "--dir",         dir.string()};
  all.insert(all.end(), args.begin(), args.end());
  return runProcess("/usr/bin/setpriv", all);
}

RunResult runOnFullDisk(const std::string& program, const std::vector<std::string>& args) {
  return runWithFileSizeLimit(program, args, 0);
}

// The limit is set inside the inner subshell, so neither cat is bound by it. Standard error goes
// through the inner pipe, while standard output goes by descriptor 3 to the outer one, which keeps
// the two apart. The ignored XFSZ survives exec, and pipefail passes on the program's failure
// status although both cats succeed.
RunResult runWithFileSizeLimit(const std::string& program, const std::vector<std::string>& args,
                               unsigned kib) {
  // Standard output and error reach their files through pipes, which the limit does not touch.
  // (bash's ulimit -f counts blocks of 1024 bytes.)
  std::vector<std::string> all{"-c",
                               "set -o pipefail; (( trap '' XFSZ; ulimit -f " +
                                   std::to_string(kib) +
                                   "; exec \"$0\" \"$@\" ) 2>&1 1>&3 | cat >&2 ) 3>&1 | cat",
                               program};
  all.insert(all.end(), args.begin(), args.end());
  return runProcess("/bin/bash", all);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace pluvaro::testing
