#pragma once
// A detached tmux session on a server of its own (its socket in a fresh temporary directory),
// with a window of a fixed size and no status line in which one shell command runs. The server
// runs in the foreground as the test's child, not as a daemon, so that it ends with the test
// however the test ends, and the panes' programs with it (they are hung up); it is killed when
// the object goes.
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {

class TmuxSession {
 public:
  // Runs `shellCommand` in an 80 x `rows` window of a terminal that tmux describes as
  // tmux-256color (which names Ctrl+F11 and Ctrl+F12), without DISPLAY and WAYLAND_DISPLAY and
  // with a UTF-8 character type.
  explicit TmuxSession(const std::string& shellCommand, int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The window's text, one line per row.
  std::string capture();
  // A tmux format expanded for the window, e.g. "#{alternate_on}".
  std::string format(const std::string& text);
  // Types keys as tmux names them ("F1", "Up", "Escape", "J", "C-c").
  void sendKeys(const std::vector<std::string>& keys);
  void resize(int columns, int rows);

 private:
  std::string tmux(std::vector<std::string> arguments);
  TempDir scratch_;
  std::string socket_;
  std::unique_ptr<ChildProcess> server_;
};

// `text` quoted for the shell.
std::string shellQuoted(const std::string& text);

}  // namespace pluvaro::testing
