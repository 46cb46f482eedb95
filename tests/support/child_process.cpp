#include "support/child_process.hpp"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "support/sim_run.hpp"

extern char** environ;

namespace pluvaro::testing {
namespace {

std::vector<std::string> changedEnvironment(const ChildOptions& options) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const std::string name = variable.substr(0, variable.find('='));
    const auto named = [&name](const std::string& change) {
      return change == name || change.starts_with(name + "=");
    };
    if (std::none_of(options.unsetEnvironment.begin(), options.unsetEnvironment.end(), named) &&
        std::none_of(options.setEnvironment.begin(), options.setEnvironment.end(), named)) {
      environment.push_back(variable);
    }
  }
  environment.insert(environment.end(), options.setEnvironment.begin(),
                     options.setEnvironment.end());
  return environment;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  result.reserve(texts.size() + 1);
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// `name` itself when it holds a slash, otherwise the first executable of that name on the PATH;
// empty when there is none.
std::string programPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!folders.empty()) {
    const std::size_t end = std::min(folders.find(':'), folders.size());
    const std::string folder(folders.substr(0, end));
    std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    folders.remove_prefix(std::min(end + 1, folders.size()));
  }
  return {};
}

// In the child after fork: tells the parent why it could not start, and ends.
[[noreturn]] void failExec(int report) {
  const int error = errno;
  if (write(report, &error, sizeof error) < 0) _exit(127);
  _exit(127);
}

// At the end of the test's process: kills what is left of its children, the orphans of its
// children's children above all (see adoptOrphans), and reaps them.
void endAdoptedProcesses() {
  for (int round = 0; round < 50; ++round) {
    bool any = false;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", failed)) {
      const std::string pid = entry.path().filename().string();
      pid_t parent = 0;
      if (pid.find_first_not_of("0123456789") != std::string::npos ||
          !processRuns(std::stoi(pid), &parent) || parent != getpid()) {
        continue;
      }
      any = true;
      kill(std::stoi(pid), SIGKILL);
    }
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    if (!any) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A program that leaves its parent to run on as a daemon (xsecurelock's helpers, say) becomes a
// child of the test's process instead of the system's first process, so that ctest, which
// kills a test's whole tree of processes at its time-out, kills it too, and so that the test's
// own end does (endAdoptedProcesses).
void adoptOrphans() {
  static const bool adopted = [] {
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return false;
    std::atexit(endAdoptedProcesses);
    return true;
  }();
  (void)adopted;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const ChildOptions& options) {
  std::vector<std::string> arguments = command;
  std::vector<std::string> environment = changedEnvironment(options);
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(environment);
  const std::string program = programPath(command.front());
  if (program.empty()) throw std::runtime_error("cannot start " + command.front());
  const std::string directory = options.workingDirectory.string();
  const std::string output = options.standardOutput.string();
  const std::string error = options.standardError.string();

  // The child reports a failed exec through this pipe, which closes unread when the exec works.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  adoptOrphans();
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot start " + command.front());
  if (pid_ == 0) {
    // Only async-signal-safe calls between fork and exec. The child is killed when the test's
    // process ends, however it ends: ctest kills a test that overran its time with SIGKILL, and
    // no destructor runs then.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = open(error.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0 || err < 0) failExec(report[1]);
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) failExec(report[1]);
    if (options.passedDescriptor >= 0) {
      if (options.passedDescriptor == 3 ? fcntl(3, F_SETFD, 0) < 0
                                        : dup2(options.passedDescriptor, 3) < 0) {
        failExec(report[1]);
      }
    }
    // No other descriptor of the test's process (ctest's log and pipes among them) goes along.
    close_range(options.passedDescriptor >= 0 ? 4 : 3, ~0U, CLOSE_RANGE_CLOEXEC);
    if (!directory.empty() && chdir(directory.c_str()) != 0) failExec(report[1]);
    // A signal mask and dispositions of its own, whatever the test runner has.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(program.c_str(), argv.data(), envp.data());
    failExec(report[1]);
  }
  close(report[1]);
  int failure = 0;
  ssize_t got = 0;
  do {
    got = read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got > 0) {
    waitFor(std::chrono::seconds(10));
    throw std::runtime_error("cannot start " + command.front() + ": " + std::strerror(failure));
  }
}

ChildProcess::~ChildProcess() {
  if (!status_) {
    kill(pid_, SIGKILL);
    waitFor(std::chrono::seconds(10));
  }
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else if (std::chrono::steady_clock::now() >= end) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  return status_;
}

ChildProcess::End ChildProcess::waitToEnd() {
  rusage usage{};
  if (!status_) {
    int status = 0;
    if (wait4(pid_, &status, 0, &usage) == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  return {status_.value_or(-1), usage.ru_maxrss};
}

bool ChildProcess::running() {
  return !waitFor(std::chrono::milliseconds(0));
}

void ChildProcess::sendSignal(int signal) {
  if (!status_) kill(pid_, signal);
}

bool processRuns(pid_t pid, pid_t* parent) {
  // Read with plain calls: the file of a process that ends meanwhile fails to read.
  const int file = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  char buffer[1024];
  const ssize_t count = read(file, buffer, sizeof buffer - 1);
  close(file);
  if (count <= 0) return false;
  const std::string stat(buffer, static_cast<std::size_t>(count));
  const std::size_t name = stat.rfind(')');
  if (name == std::string::npos) return false;
  std::istringstream fields(stat.substr(name + 1));
  char state = 0;
  pid_t parentId = 0;
  if (!(fields >> state >> parentId)) return false;
  if (parent != nullptr) *parent = parentId;
  return state != 'Z' && state != 'X';
}

std::string leakCheckOfOwnCode() {
  const char* options = std::getenv("LSAN_OPTIONS");
  return std::string("LSAN_OPTIONS=") + (options != nullptr ? options : "") +
         ":suppressions=" PLUVARO_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

std::string withoutLeakCheck() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") + ":detect_leaks=0";
}

std::string outputOf(const std::vector<std::string>& command, const ChildOptions& options,
                     std::chrono::milliseconds timeout) {
  TempDir scratch;
  ChildOptions withOutput = options;
  withOutput.standardOutput = scratch / "out";
  ChildProcess child(command, withOutput);
  child.waitFor(timeout);
  return readFileBytes(scratch / "out");
}

long ChildProcess::peakMemoryKiB() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return 0;
}

}  // namespace pluvaro::testing
