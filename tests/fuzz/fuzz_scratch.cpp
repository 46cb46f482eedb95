/*
 * Moves the process into a temporary directory for a fuzz input and back to where it started. The
 * starting directory must be opened before the first return to it, and the shared state lets later
 * inputs reuse the same scratch directory.
 */
#include "fuzz_scratch.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace pluvaro::fuzz {
namespace {

struct Scratch {
  int startedIn = -1;  // the directory the fuzzer was started in
  std::string dir;
  bool inside = false;
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

}  // namespace

void keepStartingDirectory(int* argc, char*** argv) {
  scratch().startedIn = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (scratch().startedIn < 0) fault("fuzz", "cannot open the current directory");
  static const std::string prefixFlag = "-artifact_prefix=";
  for (int i = 1; i < *argc; ++i) {
    if (std::string((*argv)[i]).rfind(prefixFlag, 0) == 0) return;
  }
  // Static storage keeps the prefix text and the argument array alive after the return, when argv
  // points into them. Started in /work, the added flag reads -artifact_prefix=/work/.
  static std::string prefix = prefixFlag + std::filesystem::current_path().string() + "/";
  static std::vector<char*> arguments((*argv), (*argv) + *argc);
  arguments.insert(arguments.begin() + 1, prefix.data());
  arguments.push_back(nullptr);
  *argc += 1;
  *argv = arguments.data();
}

void enterScratch() {
  Scratch& s = scratch();
  if (s.dir.empty()) {
    char pattern[] = "/tmp/pluvaro-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) fault("fuzz", "no scratch directory");
    s.dir = pattern;
    std::atexit([] { std::filesystem::remove_all(scratch().dir); });
  }
  if (chdir(s.dir.c_str()) != 0) fault("fuzz", "cannot enter the scratch directory");
  s.inside = true;
}

void leaveScratch() {
  Scratch& s = scratch();
  if (!s.inside) return;
  // Calling fault() here would re-enter this function with inside still true and recurse without
  // end.
  if (fchdir(s.startedIn) != 0) std::abort();
  s.inside = false;
}

void fault(const char* target, const std::string& what) {
  leaveScratch();
  std::fprintf(stderr, "%s: %s\n", target, what.c_str());
  std::abort();
}

}  // namespace pluvaro::fuzz
