// pluvaro-sim: the program on the simulated PC, for reproducible pictures and for tests.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "control/program.hpp"
#include "platform/shared/files/whole_file.hpp"
#include "platform/shared/movie/movie_encoder.hpp"
#include "platform/shared/movie/write_movie.hpp"
#include "platform/shared/os/stop_signals.hpp"
#include "platform/shared/pacing/settings_notes.hpp"
#include "platform/shared/session/script_values.hpp"
#include "platform/shared/session/sim_options.hpp"
#include "platform/sim/movie_recorder.hpp"
#include "platform/sim/sim_host.hpp"
#include "services/message_text.hpp"

namespace {

constexpr int wrongArguments = 2;
constexpr int shotFailed = 1;

// A screenshot whose time lies beyond the end of the run is not written; the user is told so,
// since a script that ends early (an Esc that came first, a short --until) is easily mistaken.
void warnOfShotsNotReached(const pluvaro::SimHost& host, const pluvaro::SimScript& script) {
  const std::string ended =
      host.nowNanos() >= script.stopNanos ? "at its --until time" : "when the program ended";
  for (const pluvaro::ScheduledShot& shot : host.shotsNotReached()) {
    std::cerr << "pluvaro-sim: warning: --shot " << pluvaro::scriptSecondsText(shot.atNanos) << '='
              << pluvaro::escapedForMessage(shot.file.string()) << " not written: the run ended at "
              << pluvaro::scriptSecondsText(host.nowNanos()) << " s, " << ended << '\n';
  }
}

// What the run is to write, checked before the run so that none is spent on a file it cannot
// write: the film's format, and for the film and every screenshot a folder that takes a file
// and a name that a file may replace (not a directory, a named pipe or a device). The first
// that fails, in one line.
pluvaro::Result<void> checkOutputs(const pluvaro::SimOptions& options) {
  auto check = [](const std::string& option,
                  const std::filesystem::path& file) -> pluvaro::Result<void> {
    if (pluvaro::Result<void> possible = pluvaro::checkWholeFileTarget(file); !possible) {
      return pluvaro::Failure{option + pluvaro::escapedForMessage(file.string()) + ": " +
                              pluvaro::escapedForMessage(possible.error())};
    }
    return {};
  };
  if (options.movie) {
    const std::filesystem::path& file = options.movie->file;
    if (pluvaro::Result<void> available = pluvaro::movieFormatAvailable(options.movie->format);
        !available) {
      return pluvaro::Failure{"--movie " + pluvaro::escapedForMessage(file.string()) + ": " +
                              available.error()};
    }
    if (pluvaro::Result<void> possible = check("--movie ", file); !possible) return possible;
  }
  for (const pluvaro::ScheduledShot& shot : options.script.shots) {
    const std::string option = "--shot " + pluvaro::scriptSecondsText(shot.atNanos) + "=";
    if (pluvaro::Result<void> possible = check(option, shot.file); !possible) return possible;
  }
  for (const std::filesystem::path& file : options.endShots) {
    if (pluvaro::Result<void> possible = check("--shot end=", file); !possible) return possible;
  }
  return {};
}

// SIGINT, SIGTERM and SIGHUP end the run in order: the run stops within a few thousand
// advances, the film's writing after its frame, and nothing more is written, so that no file is
// left half written and no temporary file is left behind. (Windows: not taken up.)
class SignalStop final : public pluvaro::StopCheck {
 public:
  bool stopRequested() override { return signals_.waitFor(std::chrono::microseconds{0}); }
  int received() const { return signals_.received(); }

 private:
  pluvaro::StopSignals signals_;
};

// The exit status after a stop by `signal`, which the user is told of: the shell's own for a
// program killed by it.
int stoppedBy(int signal, const pluvaro::SimHost& host) {
  std::cerr << "pluvaro-sim: stopped by " << pluvaro::signalName(signal) << " at "
            << pluvaro::scriptSecondsText(host.nowNanos()) << " s; nothing more is written\n";
  return 128 + signal;
}

// The progress of a film, on one line of standard error that is rewritten, when standard error
// is a terminal; nothing otherwise.
class MovieProgressLine {
 public:
  MovieProgressLine(const pluvaro::MovieRequest& movie, std::uint64_t stopNanos)
      : onTerminal_(isatty(STDERR_FILENO) == 1),
        name_(pluvaro::escapedForMessage(movie.file.filename().string())),
        due_(movie.timing.framesUntil(stopNanos)) {}
  ~MovieProgressLine() {
    if (onTerminal_ && written_) std::cerr << '\n';
  }
  MovieProgressLine(const MovieProgressLine&) = delete;
  MovieProgressLine& operator=(const MovieProgressLine&) = delete;

  void showTaken(std::size_t frames, std::uint64_t nowNanos) {
    if (!onTerminal_) return;
    std::cerr << "\rpluvaro-sim: " << name_ << ": frame " << frames << " of " << due_
              << " taken at " << pluvaro::scriptSecondsText(nowNanos / 1'000'000 * 1'000'000)
              << " s\x1b[K" << std::flush;
    written_ = true;
  }
  void showWritten(std::size_t frames, std::size_t total) {
    if (!onTerminal_) return;
    std::cerr << "\rpluvaro-sim: " << name_ << ": frame " << frames << " of " << total
              << " written\x1b[K" << std::flush;
    written_ = true;
  }

 private:
  bool onTerminal_;
  std::string name_;
  std::uint64_t due_;
  bool written_ = false;
};

// Writes the film of the run, unless `stop` ends the writing (which the caller reports); the exit
// status to give for it.
int writeMovie(const pluvaro::MovieRequest& movie, const pluvaro::MovieRecorder& recorder,
               MovieProgressLine& progress, const pluvaro::SimHost& host, SignalStop& stop) {
  if (recorder.frames().count() == 0) {
    std::cerr << "pluvaro-sim: warning: --movie " << pluvaro::escapedForMessage(movie.file.string())
              << " not written: the run ended at " << pluvaro::scriptSecondsText(host.nowNanos())
              << " s, before its first frame at "
              << pluvaro::scriptSecondsText(movie.timing.fromNanos) << " s\n";
    return 0;
  }
  const pluvaro::Result<void> written =
      pluvaro::writeMovie(movie.file, movie.format, movie.timing.framesPerSecond, recorder.frames(),
                          [&](std::size_t frames, std::size_t total) {
                            progress.showWritten(frames, total);
                            return !stop.stopRequested();
                          });
  if (written || stop.received() != 0) return 0;
  std::cerr << "pluvaro-sim: cannot write the film " << pluvaro::escapedForMessage(written.error())
            << '\n';
  return shotFailed;
}

int runSimulation(const pluvaro::SimOptions& options, SignalStop& stop) {
  if (const pluvaro::Result<void> possible = checkOutputs(options); !possible) {
    std::cerr << "pluvaro-sim: " << possible.error() << '\n';
    return wrongArguments;
  }
  std::optional<MovieProgressLine> progress;
  std::optional<pluvaro::MovieRecorder> recorder;
  if (options.movie) {
    progress.emplace(*options.movie, options.script.stopNanos);
    // The frames' file is made now, before --dir is entered (a relative TMPDIR names a folder
    // of the starting directory) and before the run that would fill it.
    try {
      recorder.emplace(
          options.movie->timing,
          [&](std::size_t frames, std::uint64_t nowNanos) {
            progress->showTaken(frames, nowNanos);
          },
          options.scale);
    } catch (const std::runtime_error& failure) {
      std::cerr << "pluvaro-sim: --movie "
                << pluvaro::escapedForMessage(options.movie->file.string()) << ": "
                << pluvaro::escapedForMessage(failure.what()) << '\n';
      return wrongArguments;
    }
  }
  std::error_code failed;
  if (!options.dir.empty()) std::filesystem::current_path(options.dir, failed);
  if (failed) {
    std::cerr << "pluvaro-sim: cannot enter --dir "
              << pluvaro::quotedForMessage(options.dir.string()) << ": " << failed.message()
              << '\n';
    return wrongArguments;
  }
  // A run that keeps no picture for the default hour is easily a mistake (a bare pluvaro-sim): it
  // is said what it does. One with its own --until is taken as meant (to write pluvaro.cfg, say).
  if (options.script.shots.empty() && options.endShots.empty() && !options.movie &&
      options.script.stopNanos == pluvaro::SimScript{}.stopNanos) {
    const std::filesystem::path here = std::filesystem::current_path(failed);
    std::cerr << "pluvaro-sim: note: no --shot and no --movie, so this run of "
              << pluvaro::scriptSecondsText(options.script.stopNanos)
              << " virtual seconds keeps no picture; it reads and writes pluvaro.cfg in "
              << pluvaro::escapedForMessage(failed ? "the current directory" : here.string())
              << " ('pluvaro-sim --help' lists the options)\n";
  }
  pluvaro::SimHost host(options.script, recorder ? &*recorder : nullptr, &stop, options.scale);
  // The program's state holds whole screens; it lives on the heap, not on the stack.
  auto program = std::make_unique<pluvaro::Program>(host);
  const pluvaro::ProgramEnd end = pluvaro::runProgram(*program);

  if (!host.firstSkippedFileFailure().empty()) {
    std::cerr << pluvaro::settingsFailureLine("pluvaro-sim: warning",
                                              host.firstSkippedFileFailure())
              << '\n';
  }
  if (stop.received() != 0) {
    progress.reset();  // the progress line ends before the report
    return stoppedBy(stop.received(), host);
  }
  warnOfShotsNotReached(host, options.script);
  int status = end.exitStatus;
  if (options.movie) {
    const int movieStatus = writeMovie(*options.movie, *recorder, *progress, host, stop);
    progress.reset();
    if (stop.received() != 0) return stoppedBy(stop.received(), host);
    if (status == 0) status = movieStatus;
  }
  for (const auto& file : options.endShots) {
    if (stop.stopRequested()) return stoppedBy(stop.received(), host);
    if (const pluvaro::Result<void> written = host.writeShot(file); !written) {
      std::cerr << "pluvaro-sim: " << written.error() << '\n';
      if (status == 0) status = shotFailed;
    }
  }
  if (!end.report.empty()) std::cerr << end.report << '\n';
  return status;
}

}  // namespace

// An exception nothing here expects (out of memory) ends the program, as the runtime reports it.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  // A closed standard output or error (`pluvaro-sim --help | head -1`) loses what is written to
  // it, not the run. (Windows has no such signal.)
#ifdef SIGPIPE
  signal(SIGPIPE, SIG_IGN);
#endif
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "pluvaro-sim " PLUVARO_VERSION "\n";
    return 0;
  }
  const pluvaro::Result<pluvaro::SimOptions> parsed = pluvaro::parseSimOptions(args);
  if (!parsed) {
    std::cerr << "pluvaro-sim: " << parsed.error() << "; try 'pluvaro-sim --help'\n";
    return wrongArguments;
  }
  if (parsed->help) {
    std::cout << pluvaro::simUsage();
    return 0;
  }
  SignalStop stop;
  try {
    return runSimulation(*parsed, stop);
  } catch (const std::exception& failure) {
    std::cerr << "pluvaro-sim: " << failure.what() << '\n';
    return 1;
  }
}
