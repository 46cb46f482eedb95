#include "support/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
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
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const ChildOptions& options) {
  std::vector<std::string> arguments = command;
  std::vector<std::string> environment = changedEnvironment(options);
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(environment);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, options.standardOutput.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, options.standardError.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (options.passedDescriptor >= 0) {
    posix_spawn_file_actions_adddup2(&actions, options.passedDescriptor, 3);
  }
  if (!options.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
  }
  // The child gets a signal mask and dispositions of its own, whatever the test runner has.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  const int result = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) throw std::runtime_error("cannot start " + command.front());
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
