#include "platform/devices/terminal/terminal_query.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include "platform/shared/os/steady_nanos.hpp"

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

// An answer that has begun by the time-out may go on arriving over a slow link, as long as its
// bytes come at most `answerGap` apart and all within `answerLimit`; the answers are no longer
// than `longestReplies`. Beyond those bounds the terminal is not listened to any further.
constexpr std::chrono::milliseconds answerGap{300};
constexpr std::chrono::seconds answerLimit{5};
constexpr std::size_t longestReplies = 4096;

struct Replies {
  std::string bytes;
  std::string failure;  // why they could not be read whole; empty when they could
};

// The hosts' steady clock, which the pacing reads too.
std::chrono::nanoseconds steadyNow() {
  return std::chrono::nanoseconds(steadyNanos());
}

Replies readReplies(int tty, std::chrono::milliseconds timeout) {
  Replies replies;
  const std::chrono::nanoseconds start = steadyNow();
  std::chrono::nanoseconds lastByte = start;
  while (!repliesComplete(replies.bytes)) {
    const std::chrono::nanoseconds waitUntil =
        replies.bytes.empty()
            ? start + timeout
            : std::min(start + answerLimit, std::max(start + timeout, lastByte + answerGap));
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(waitUntil - steadyNow());
    if (left.count() <= 0) break;
    pollfd waiting{tty, POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (waiting.revents & POLLIN) == 0) break;
    char buffer[256];
    const ssize_t count = read(tty, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count <= 0) break;
    replies.bytes.append(buffer, static_cast<std::size_t>(count));
    lastByte = steadyNow();
    if (replies.bytes.size() > longestReplies) {
      replies.failure = "its answers ran past " + std::to_string(longestReplies) + " bytes";
      return replies;
    }
  }
  // Keys typed meanwhile come with the answers and go with them; what did not end is no answer.
  if (!replies.bytes.empty() && !repliesComplete(replies.bytes)) {
    replies.failure = "its answers did not end";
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
  Replies replies;
  if (writeAll(tty, terminalQuestions())) replies = readReplies(tty, timeout);
  // The rest of an answer that was not waited for must not reach the program as keys (its Esc
  // would end it).
  tcflush(tty, TCIFLUSH);
  tcsetattr(tty, TCSANOW, &saved);

  TerminalAbilities abilities = abilitiesFromReplies(replies.bytes);
  if (!replies.failure.empty()) abilities.implausible = replies.failure;
  winsize size{};
  if (abilities.cellWidth == 0 && ioctl(tty, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
      size.ws_row > 0 && size.ws_xpixel >= size.ws_col && size.ws_ypixel >= size.ws_row) {
    // A cell that the kernel's window size gives but no terminal has is passed over.
    const int width = size.ws_xpixel / size.ws_col, height = size.ws_ypixel / size.ws_row;
    if (width <= largestCellWidth && height <= largestCellHeight) {
      abilities.cellWidth = width;
      abilities.cellHeight = height;
    }
  }
  return abilities;
}

}  // namespace pluvaro
