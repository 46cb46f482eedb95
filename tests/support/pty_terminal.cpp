/*
 * Runs a program on a pseudo-terminal and plays the terminal at the other end. The constructor
 * forks the child and then starts a reader thread, which appends what arrives to output_ and types
 * replies to the questions it recognises, according to kind_. The mutex guards output_ between
 * that thread and output(); answeredUpTo_ marks how far questions have been dealt with. waitFor
 * reaps the child and stores its status, on which sendSignal and the destructor rely.
 */
#include "support/pty_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace pluvaro::testing {
namespace {

// Builds the null-terminated array that execve expects. The pointers lead into `texts`, which must
// therefore outlive the result and stay unchanged.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  result.reserve(texts.size() + 1);
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

std::vector<std::string> childEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    if (variable.starts_with("TERM=") || variable.starts_with("DISPLAY=") ||
        variable.starts_with("WAYLAND_DISPLAY=") || variable.starts_with("TMUX=") ||
        variable.starts_with("STY=")) {
      continue;
    }
    environment.push_back(variable);
  }
  environment.push_back("TERM=xterm");
  return environment;
}

}  // namespace

void PrintTo(TerminalKind kind, std::ostream* out) {
  *out << (kind == TerminalKind::Sixel      ? "sixel"
           : kind == TerminalKind::TextOnly ? "text only"
           : kind == TerminalKind::Scripted ? "scripted"
                                            : "silent");
}

PtyTerminal::PtyTerminal(TerminalKind kind, const std::vector<std::string>& command,
                         const std::filesystem::path& standardOutput,
                         const std::filesystem::path& standardError, ScriptedAnswer scripted)
    : kind_(kind), scripted_(std::move(scripted)) {
  // Arguments, environment and paths are all built before the fork, since the child may not
  // allocate memory.
  std::vector<std::string> arguments = command;
  std::vector<std::string> environment = childEnvironment();
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(environment);
  const std::string outputPath = standardOutput.string(), errorPath = standardError.string();
  winsize size{};
  size.ws_col = columns;
  size.ws_row = rows;
  size.ws_xpixel = scripted_.pixelWidth;
  size.ws_ypixel = scripted_.pixelHeight;
  // Lets the child notice a parent that died before prctl took effect: getppid() then differs, and
  // no death signal would ever come.
  const pid_t parent = getpid();
  // The child starts with the terminal as its standard input, output and error. The last two are
  // redirected to files below, so output_ holds only what is written to the terminal itself.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // Only async-signal-safe calls between fork and exec. Killed when the test's process ends,
    // however it ends.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
    const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int error = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || error < 0) _exit(126);
    dup2(out, STDOUT_FILENO);
    dup2(error, STDERR_FILENO);
    close_range(3, ~0U, 0);  // nothing of the test's process goes along
    sigset_t none;
    sigemptyset(&none);
    // A blocked signal mask survives exec, so it is emptied here lest the program miss signals
    // that the test's thread had blocked.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  reader_ = std::jthread([this](const std::stop_token& stop) {
    while (!stop.stop_requested()) readAndAnswer();
  });
}

PtyTerminal::~PtyTerminal() {
  if (!status_) {
    kill(pid_, SIGKILL);
    waitFor(std::chrono::seconds(10));
  }
  // The reader is stopped and joined before master_ is closed, because it polls and reads that
  // descriptor.
  reader_.request_stop();
  if (reader_.joinable()) reader_.join();
  close(master_);
}

void PtyTerminal::readAndAnswer() {
  pollfd waiting{master_, POLLIN, 0};
  // The 20 ms limit lets the reader's loop notice a stop request even when the program is silent.
  if (poll(&waiting, 1, 20) <= 0) return;
  char buffer[65536];
  const ssize_t count = read(master_, buffer, sizeof buffer);
  // On a hung-up terminal poll returns at once, so without the pause the loop would spin until it
  // is stopped.
  if (count <= 0) {
    // The program has gone (EIO once the last holder of the other end closed it).
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return;
  }
  // Held while answering as well, so output() waits until a slow scripted reply has been typed in
  // full.
  std::lock_guard lock(mutex_);
  output_.append(buffer, static_cast<std::size_t>(count));
  if (kind_ == TerminalKind::Sixel) {
    answer("\x1b[?1;1;0S", "\x1b[?1;0;256S");
    answer("\x1b[?2;4;0S", "\x1b[?2;0;1000;1000S");
    answer("\x1b[16t",
           "\x1b[6;" + std::to_string(cellHeight) + ";" + std::to_string(cellWidth) + "t");
    answer("\x1b[c", "\x1b[?62;4;22c");
  } else if (kind_ == TerminalKind::TextOnly) {
    answer("\x1b[c", "\x1b[?62;22c");
  } else if (kind_ == TerminalKind::Scripted && scripted_.byteDelay.count() == 0) {
    answer("\x1b[c", scripted_.bytes);
  } else if (kind_ == TerminalKind::Scripted &&
             output_.find("\x1b[c", answeredUpTo_) != std::string::npos) {
    // The 3 is the length of the question, ESC [ c, so that the same one is not found again.
    answeredUpTo_ = output_.find("\x1b[c", answeredUpTo_) + 3;
    for (const char byte : scripted_.bytes) {
      std::this_thread::sleep_for(scripted_.byteDelay);
      if (write(master_, &byte, 1) < 0) return;
    }
  }
}

// Answers `question` once when it appears in the output after what was answered before. The
// questions are answered in the order they are asked.
void PtyTerminal::answer(const std::string& question, const std::string& reply) {
  // Searching the whole kept output, not just the latest read, also finds a question that arrived
  // split over two reads.
  const std::size_t at = output_.find(question, answeredUpTo_);
  if (at == std::string::npos) return;
  answeredUpTo_ = at + question.size();
  if (write(master_, reply.data(), reply.size()) < 0) return;
}

std::string PtyTerminal::output() {
  std::lock_guard lock(mutex_);
  return output_;
}

void PtyTerminal::type(const std::string& bytes) {
  if (write(master_, bytes.data(), bytes.size()) < 0) return;
}

void PtyTerminal::resize(int newColumns, int newRows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(newColumns);
  size.ws_row = static_cast<unsigned short>(newRows);
  // A window told in pixels keeps its cells' size.
  size.ws_xpixel = static_cast<unsigned short>(scripted_.pixelWidth / columns * newColumns);
  // With 600 pixels for the initial 30 rows a cell is 20 high, so 40 rows give 800; an untold size
  // of 0 stays 0.
  size.ws_ypixel = static_cast<unsigned short>(scripted_.pixelHeight / rows * newRows);
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) throw std::runtime_error("TIOCSWINSZ failed");
}

void PtyTerminal::sendSignal(int signal) {
  // Once the child is reaped its pid may belong to another process, so nothing is sent any more.
  if (!status_) kill(pid_, signal);
}

// Polls every 20 ms and looks at least once, even with a timeout of zero. The status is kept, so
// later calls return it at once.
std::optional<int> PtyTerminal::waitFor(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int raw = 0;
    const pid_t done = waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
      // A program ended by SIGKILL (9) gives 137, as in a shell.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      break;
    }
    if (std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status_;
}

}  // namespace pluvaro::testing
