#include "support/tmux_session.hpp"

#include "support/child_process.hpp"

namespace pluvaro::testing {

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

TmuxSession::TmuxSession(const std::string& shellCommand, int rows) {
  socket_ = (scratch_ / "socket").string();
  writeFileBytes(scratch_ / "tmux.conf",
                 "set -g status off\nset -g default-terminal tmux-256color\n");
  tmux({"-f", (scratch_ / "tmux.conf").string(), "new-session", "-d", "-x", "80", "-y",
        std::to_string(rows),
        "exec env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 LC_ALL=C.UTF-8 sh -c " +
            shellQuoted(shellCommand)});
}

TmuxSession::~TmuxSession() {
  tmux({"kill-server"});
}

std::string TmuxSession::capture() {
  return tmux({"capture-pane", "-p"});
}

std::string TmuxSession::format(const std::string& text) {
  return tmux({"display-message", "-p", text});
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments{"send-keys"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  tmux(arguments);
}

void TmuxSession::resize(int columns, int rows) {
  tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxSession::tmux(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"tmux", "-S", socket_});
  return outputOf(arguments, ChildOptions{});
}

}  // namespace pluvaro::testing
