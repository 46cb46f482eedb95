// pluvaro-sim: the program on the simulated PC, for reproducible pictures and for tests.
#include <signal.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "control/program.hpp"
#include "platform/shared/movie/movie_encoder.hpp"
#include "platform/shared/movie/write_movie.hpp"
#include "platform/shared/pacing/message_text.hpp"
#include "platform/shared/pacing/settings_notes.hpp"
#include "platform/sim/movie_recorder.hpp"
#include "platform/sim/script_values.hpp"
#include "platform/sim/sim_host.hpp"
#include "platform/sim/sim_options.hpp"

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

// Whether the film can be made, found out before the run so that no run is spent on it: fails
// for a format this machine cannot write, or a directory that is not there.
pluvaro::Result<void> checkMovie(const pluvaro::MovieRequest& movie) {
  const std::string named = "--movie " + pluvaro::escapedForMessage(movie.file.string()) + ": ";
  if (pluvaro::Result<void> available = pluvaro::movieFormatAvailable(movie.format); !available) {
    return pluvaro::Failure{named + available.error()};
  }
  std::error_code error;
  if (!std::filesystem::is_directory(movie.file.parent_path(), error)) {
    return pluvaro::Failure{named + "there is no directory " +
                            pluvaro::escapedForMessage(movie.file.parent_path().string())};
  }
  return {};
}

// The progress of a film, on one line of standard error that is rewritten, when standard error
// is a terminal; nothing otherwise.
class MovieProgressLine {
 public:
  MovieProgressLine(const pluvaro::MovieRequest& movie, std::uint64_t stopNanos)
      : shown_(isatty(STDERR_FILENO) == 1),
        name_(pluvaro::escapedForMessage(movie.file.filename().string())),
        due_(movie.timing.framesUntil(stopNanos)) {}
  ~MovieProgressLine() {
    if (shown_ && written_) std::cerr << '\n';
  }
  MovieProgressLine(const MovieProgressLine&) = delete;
  MovieProgressLine& operator=(const MovieProgressLine&) = delete;

  void taken(std::size_t frames, std::uint64_t nowNanos) {
    if (!shown_) return;
    std::cerr << "\rpluvaro-sim: " << name_ << ": frame " << frames << " of " << due_
              << " taken at " << pluvaro::scriptSecondsText(nowNanos / 1'000'000 * 1'000'000)
              << " s\x1b[K" << std::flush;
    written_ = true;
  }
  void written(std::size_t frames, std::size_t total) {
    if (!shown_) return;
    std::cerr << "\rpluvaro-sim: " << name_ << ": frame " << frames << " of " << total
              << " written\x1b[K" << std::flush;
    written_ = true;
  }

 private:
  bool shown_;
  std::string name_;
  std::uint64_t due_;
  bool written_ = false;
};

// Writes the film of the run; the exit status to give for it.
int writeMovie(const pluvaro::MovieRequest& movie, const pluvaro::MovieRecorder& recorder,
               MovieProgressLine& progress, const pluvaro::SimHost& host) {
  if (recorder.frames().count() == 0) {
    std::cerr << "pluvaro-sim: warning: --movie " << pluvaro::escapedForMessage(movie.file.string())
              << " not written: the run ended at " << pluvaro::scriptSecondsText(host.nowNanos())
              << " s, before its first frame at "
              << pluvaro::scriptSecondsText(movie.timing.fromNanos) << " s\n";
    return 0;
  }
  const pluvaro::Result<void> written = pluvaro::writeMovie(
      movie.file, movie.format, movie.timing.framesPerSecond, recorder.frames(),
      [&](std::size_t frames, std::size_t total) { progress.written(frames, total); });
  if (written) return 0;
  std::cerr << "pluvaro-sim: cannot write the film " << pluvaro::escapedForMessage(written.error())
            << '\n';
  return shotFailed;
}

int runSimulation(const pluvaro::SimOptions& options) {
  if (options.movie) {
    if (const pluvaro::Result<void> possible = checkMovie(*options.movie); !possible) {
      std::cerr << "pluvaro-sim: " << possible.error() << '\n';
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
  std::optional<MovieProgressLine> progress;
  std::optional<pluvaro::MovieRecorder> recorder;
  if (options.movie) {
    progress.emplace(*options.movie, options.script.stopNanos);
    recorder.emplace(options.movie->timing, [&](std::size_t frames, std::uint64_t nowNanos) {
      progress->taken(frames, nowNanos);
    });
  }
  pluvaro::SimHost host(options.script, recorder ? &*recorder : nullptr);
  // The program's state holds whole screens; it lives on the heap, not on the stack.
  auto program = std::make_unique<pluvaro::Program>(host);
  const pluvaro::ProgramEnd end = pluvaro::runProgram(*program);

  warnOfShotsNotReached(host, options.script);
  if (!host.firstSkippedFileFailure().empty()) {
    std::cerr << pluvaro::settingsFailureLine("pluvaro-sim: warning",
                                              host.firstSkippedFileFailure())
              << '\n';
  }
  int status = end.exitStatus;
  if (options.movie) {
    const int movieStatus = writeMovie(*options.movie, *recorder, *progress, host);
    progress.reset();
    if (status == 0) status = movieStatus;
  }
  for (const auto& file : options.endShots) {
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
  const pluvaro::Result<pluvaro::SimOptions> parsed = pluvaro::parseSimOptions(args);
  if (!parsed) {
    std::cerr << "pluvaro-sim: " << parsed.error() << "; try 'pluvaro-sim --help'\n";
    return wrongArguments;
  }
  if (parsed->help) {
    std::cout << pluvaro::simUsage();
    return 0;
  }
  try {
    return runSimulation(*parsed);
  } catch (const std::exception& failure) {
    std::cerr << "pluvaro-sim: " << failure.what() << '\n';
    return 1;
  }
}
