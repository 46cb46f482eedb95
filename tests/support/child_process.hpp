#pragma once
// A program started in the background by a test, with a changed environment and its output in
// files; killed and reaped when the object goes, so that a failing test leaves nothing behind,
// and killed by the system when the thread that started it ends (the test's process killed at
// its time-out, whose destructors do not run). A daemon that a child starts and leaves is
// adopted by the test's process, so that ctest's kill of a timed-out test's tree of processes
// reaches it, and is killed when the test's process ends.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pluvaro::testing {

struct ChildOptions {
  std::vector<std::string> setEnvironment;    // NAME=VALUE
  std::vector<std::string> unsetEnvironment;  // NAME
  std::filesystem::path workingDirectory;     // empty: the test's own
  std::filesystem::path standardOutput = "/dev/null";
  std::filesystem::path standardError = "/dev/null";
  int passedDescriptor = -1;  // when set, handed to the child as its descriptor 3
};

class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& command, const ChildOptions& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The exit status (128 + signal when killed), or nothing if it still runs after `timeout`.
  std::optional<int> waitFor(std::chrono::milliseconds timeout);
  // Waits for the end however long it takes; the exit status and the peak resident memory.
  struct End {
    int exitStatus;
    long peakMemoryKiB;
  };
  End waitToEnd();
  bool running();
  void sendSignal(int signal);
  // The peak resident memory of the running child so far (VmHWM), in KiB; 0 when unknown.
  long peakMemoryKiB() const;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Whether the process `pid` runs (a zombie, ended but not yet reaped, does not); when it does, its
// parent's process id in `parent`.
bool processRuns(pid_t pid, pid_t* parent = nullptr);

// The environment setting for a child on the desktop's libraries (X11, D-Bus, GL drivers,
// fontconfig), which leave allocations behind at exit that the program cannot free: the leak
// check of AddressSanitizer passes over those, by the suppressions of
// tests/platform/hosts/lsan.supp (which name only system libraries), and still fails the child
// for a leak of the program's own code.
std::string leakCheckOfOwnCode();

// The environment setting for a child run under a tracer (strace), where LeakSanitizer cannot
// work: the leak check is off, the other checks of AddressSanitizer stay.
std::string withoutLeakCheck();

// Runs `command` to its end (killed after `timeout`) and returns its standard output.
std::string outputOf(const std::vector<std::string>& command, const ChildOptions& options,
                     std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Calls `probe` every 100 ms until it returns true or `timeout` has passed; returns its last
// result.
template <class Probe>
bool eventually(Probe probe, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (probe()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// Presses Esc by `pressEsc` until `program` (a ChildProcess or a PtyTerminal) ends, since the
// keys typed before the first picture begins are discarded; its exit status, or nothing when it
// still runs after about 30 seconds.
template <class PressEsc, class Program>
std::optional<int> escUntilEnded(PressEsc pressEsc, Program& program) {
  std::optional<int> status;
  eventually([&] {
    pressEsc();
    status = program.waitFor(std::chrono::milliseconds(500));
    return status.has_value();
  });
  return status;
}

}  // namespace pluvaro::testing
