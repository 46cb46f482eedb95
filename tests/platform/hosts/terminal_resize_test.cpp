// The terminal host under a storm of resizes, as a terminal window dragged to and fro sends
// them: any number of resizes between two frames is one redraw, so that the resizes leave no
// backlog behind them and Esc ends the program at once when they stop.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/child_process.hpp"
#include "support/config_bytes.hpp"
#include "support/pty_terminal.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

using std::chrono::seconds;

// How often `part` occurs in `text` from `from` on.
std::size_t countFrom(const std::string& text, const std::string& part, std::size_t from) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part, from); at != std::string::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

TEST(TerminalResize, AThousandResizesCostOneRedrawPerFrameAndEscEndsAtOnce) {
  TempDir dir;
  writeFileBytes(dir / "pluvaro.cfg", quietConfigFile(" 13"));
  PtyTerminal terminal(
      TerminalKind::Sixel,
      {"/bin/sh", "-c", "cd '" + dir.path().string() + "' && exec '" PLUVARO_PATH "'"}, "/dev/null",
      dir / "err");
  ASSERT_TRUE(eventually([&] { return terminal.output().find("\x1bP") != std::string::npos; },
                         seconds(10)));
  // A thousand resizes in about three seconds, each told by SIGWINCH: the window one column
  // narrower and back.
  const std::size_t stormStart = terminal.output().size();
  for (int i = 0; i < 1000; ++i) {
    terminal.resize(PtyTerminal::columns - 1 + i % 2, PtyTerminal::rows);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  terminal.type("\x1b");
  // Within a second on an idle machine.
  EXPECT_EQ(terminal.waitFor(seconds(5)), 0) << readFileBytes(dir / "err");
  // A redraw clears the terminal and sends the picture whole; the end clears it once more.
  // Clearing without a picture after it is a resize redrawn on its own.
  const std::string output = terminal.output();
  const std::size_t clears = countFrom(output, "\x1b[H\x1b[2J", stormStart);
  const std::size_t pictures = countFrom(output, "\x1bP", stormStart);
  EXPECT_LE(clears, pictures + 1) << pictures << " pictures";
}

}  // namespace
}  // namespace pluvaro::testing
