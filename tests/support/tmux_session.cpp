/*
 * Runs one shell command inside a private tmux server and drives it from a test. The constructor
 * starts the server as a child, then keeps asking it for a session until one exists, so every
 * later call has a window to talk to. Captures, key presses and resizes all go through one helper
 * that adds the server's socket to the tmux command line.
 */
#include "support/tmux_session.hpp"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace pluvaro::testing {

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  // A single quote cannot be escaped inside single quotes, so it closes the string, adds an
  // escaped quote and reopens it: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

TmuxSession::TmuxSession(const std::string& shellCommand, int rows) {
  socket_ = (scratch_ / "socket").string();
  const std::string configuration = (scratch_ / "tmux.conf").string();
  writeFileBytes(configuration, "set -g status off\nset -g default-terminal tmux-256color\n");
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"tmux", "-D", "-S", socket_, "-f", configuration}, ChildOptions{});
  // -N: the client never starts a server of its own (a daemon); it asks again until this one
  // listens.
  const std::vector<std::string> newSession{
      "tmux",
      "-N",
      "-S",
      socket_,
      "new-session",
      "-d",
      "-x",
      "80",
      "-y",
      std::to_string(rows),
      "exec env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 LC_ALL=C.UTF-8 sh -c " +
          shellQuoted(shellCommand)};
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    ChildProcess client(newSession, ChildOptions{});
    if (client.waitFor(std::chrono::seconds(10)) == 0) break;
    // Checked only after a failed attempt, so a late success still counts. A server that has
    // exited ends the retries before the ten seconds are up.
    if (std::chrono::steady_clock::now() >= end || !server_->running()) {
      throw std::runtime_error("tmux did not start a session");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TmuxSession::~TmuxSession() {
  // The socket must still exist here; scratch_ is declared before server_ and so is destroyed
  // after it.
  tmux({"kill-server"});
  server_->waitFor(std::chrono::seconds(5));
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
