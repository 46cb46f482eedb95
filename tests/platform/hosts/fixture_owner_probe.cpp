// Stands for a test's process: it holds one of each fixture that starts processes, as a test
// does (a tmux session, a virtual X display with Pluvaro's window on it, Pluvaro in a
// pseudo-terminal that answers as a sixel terminal), writes the process ids of what they started
// to the file `pids` in the directory given as first argument, one a line, and then, as the
// second argument says, waits to be killed ("killed", as ctest kills a test at its time-out) or
// starts a daemon that leaves its parent, adds its process id and ends at once ("ends"). The
// directory also holds the programs' own directories; the fixtures' temporary ones are wherever
// TMPDIR says.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/child_process.hpp"
#include "support/pty_terminal.hpp"
#include "support/sim_run.hpp"
#include "support/tmux_session.hpp"
#include "support/xvfb_display.hpp"

int main(int argc, char** argv) {
  using namespace pluvaro::testing;
  const std::string way = argc == 3 ? argv[2] : "";
  if (way != "killed" && way != "ends") {
    std::fprintf(stderr, "usage: fixture_owner_probe DIRECTORY killed|ends\n");
    return 2;
  }
  const std::filesystem::path scratch = argv[1];
  std::filesystem::create_directories(scratch / "window");
  std::filesystem::create_directories(scratch / "terminal");

  TmuxSession session("exec sleep 600");
  XvfbDisplay display;
  ChildOptions windowOptions = display.windowChildOptions("/dev/null");
  windowOptions.workingDirectory = scratch / "window";
  ChildProcess window({PLUVARO_PATH}, windowOptions);
  std::filesystem::current_path(scratch / "terminal");
  PtyTerminal terminal(TerminalKind::Sixel, {PLUVARO_PATH}, "/dev/null", "/dev/null");

  std::string pids;
  for (const std::string& pid : {session.format("#{pid}"), session.format("#{pane_pid}")}) {
    pids += pid.substr(0, pid.find('\n')) + "\n";
  }
  for (const pid_t pid : {display.serverPid(), window.pid(), terminal.pid()}) {
    pids += std::to_string(pid) + "\n";
  }
  if (way == "ends") {
    ChildOptions daemonOptions;
    daemonOptions.standardOutput = scratch / "daemon";
    ChildProcess({"/bin/sh", "-c", "setsid sleep 600 </dev/null >/dev/null 2>&1 & echo $!"},
                 daemonOptions)
        .waitFor(std::chrono::seconds(10));
    pids += readFileBytes(scratch / "daemon");
  }
  writeFileBytes(scratch / "pids.new", pids);
  std::filesystem::rename(scratch / "pids.new", scratch / "pids");
  if (way == "ends") return 0;
  for (;;) pause();
}
