#pragma once
// A terminal played by the test: a program runs in a pseudo-terminal of a fixed size whose other
// end the test holds. Everything the program writes is kept; the questions it asks at start-up
// are answered as a sixel terminal, as a text-only terminal or not at all. The program is killed
// and reaped when the object goes, and killed when the test's process ends however it ends.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace pluvaro::testing {

enum class TerminalKind {
  Sixel,     // lists attribute 4; tells its colour registers, largest picture and cell size
  TextOnly,  // device attributes without 4, and no other answer
  Silent,    // answers nothing
  Scripted,  // answers the device attributes with the answer a test gives (see PtyTerminal)
};

// The answer of a Scripted terminal: all of it at once to the device attributes, a byte at a time
// `byteDelay` apart (a slow link).
struct ScriptedAnswer {
  std::string bytes;
  std::chrono::milliseconds byteDelay{0};
  // The window's size in pixels as the kernel tells it (0: untold), for any kind of terminal.
  unsigned short pixelWidth = 0, pixelHeight = 0;
};

void PrintTo(TerminalKind kind, std::ostream* out);

class PtyTerminal {
 public:
  // The size at the start; resize() changes it.
  static constexpr int columns = 80, rows = 30, cellWidth = 10, cellHeight = 20;

  // Runs `command` with TERM=xterm, without DISPLAY and WAYLAND_DISPLAY, standard output into
  // `standardOutput` and standard error into `standardError`.
  PtyTerminal(TerminalKind kind, const std::vector<std::string>& command,
              const std::filesystem::path& standardOutput,
              const std::filesystem::path& standardError, ScriptedAnswer scripted = {});
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Everything the program has written so far.
  std::string output();
  // Types `bytes` into the terminal.
  void type(const std::string& bytes);
  void sendSignal(int signal);
  pid_t pid() const { return pid_; }
  // Gives the terminal a new size in cells; the program is told by SIGWINCH, as by a terminal
  // window that the user resized.
  void resize(int newColumns, int newRows);
  // The exit status (128 + signal when killed), or nothing if it still runs after `timeout`.
  std::optional<int> waitFor(std::chrono::milliseconds timeout);

 private:
  void readAndAnswer();
  void answer(const std::string& question, const std::string& reply);

  TerminalKind kind_;
  ScriptedAnswer scripted_;
  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::mutex mutex_;
  std::string output_;
  std::size_t answeredUpTo_ = 0;
  std::jthread reader_;
};

}  // namespace pluvaro::testing
