// Bad input and faults where the hosts meet the outside: a settings file that is no file, a
// terminal that answers nonsense, outputs that close, settings that cannot be written. Each ends
// in order, within moments, and says what happened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "support/pty_terminal.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

using std::chrono::seconds;

std::string inDirectory(const TempDir& dir, const std::string& command) {
  return "cd '" + dir.path().string() + "' && " + command;
}

// A named pipe as pluvaro.cfg would block any open for reading until a writer came; the program
// refuses it, and the host must not have hung on it before.
TEST(HostFaults, ANamedPipeAsTheSettingsFileIsRefusedAtOnce) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "pluvaro.cfg").c_str(), 0666), 0);
  PtyTerminal terminal(TerminalKind::TextOnly,
                       {"/bin/sh", "-c", inDirectory(dir, "exec '" PLUVARO_PATH "'")}, dir / "out",
                       dir / "err");
  EXPECT_EQ(terminal.waitFor(seconds(10)), 1);
  EXPECT_NE(readFileBytes(dir / "err").find("it is a named pipe"), std::string::npos)
      << readFileBytes(dir / "err");
}

}  // namespace
}  // namespace pluvaro::testing
