#include "platform/devices/terminal/terminal_query.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace pluvaro {
namespace {

bool writeAll(int descriptor, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    written += static_cast<std::size_t>(count);
  }
  return true;
}

std::string readReplies(int tty, std::chrono::milliseconds timeout) {
  std::string replies;
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!repliesComplete(replies)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd waiting{tty, POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (waiting.revents & POLLIN) == 0) break;
    char buffer[256];
    const ssize_t count = read(tty, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count <= 0) break;
    replies.append(buffer, static_cast<std::size_t>(count));
    // A terminal that never ends its answers is not listened to for ever.
    if (replies.size() > 4096) break;
  }
  return replies;
}

}  // namespace

TerminalAbilities askTerminal(int tty, std::chrono::milliseconds timeout) {
  termios saved{};
  if (tcgetattr(tty, &saved) != 0) return {};
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(tty, TCSANOW, &quiet) != 0) return {};
  std::string replies;
  if (writeAll(tty, terminalQuestions())) replies = readReplies(tty, timeout);
  tcsetattr(tty, TCSANOW, &saved);

  TerminalAbilities abilities = abilitiesFromReplies(replies);
  winsize size{};
  if (abilities.cellWidth == 0 && ioctl(tty, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
      size.ws_row > 0 && size.ws_xpixel >= size.ws_col && size.ws_ypixel >= size.ws_row) {
    abilities.cellWidth = size.ws_xpixel / size.ws_col;
    abilities.cellHeight = size.ws_ypixel / size.ws_row;
  }
  return abilities;
}

}  // namespace pluvaro
