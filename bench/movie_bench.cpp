// What a film costs to write: the frames of a first picture at the defaults (mode 12, one field,
// grain 2, no intro; 250 virtual seconds, a frame every 0.4 s: 626 frames of 640 x 480) encoded
// as each film format, next to the same frames written as PNG files, the form --shot writes.
// Each reports frames a second of wall time and the bytes written; bench/movie_cost prints them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "control/program.hpp"
#include "platform/shared/movie/write_movie.hpp"
#include "platform/shared/png/palette_png.hpp"
#include "platform/sim/movie_recorder.hpp"
#include "platform/sim/sim_host.hpp"
#include "services/clock_units.hpp"

namespace pluvaro {
namespace {

namespace fs = std::filesystem;

// A directory of its own for the run and the files, removed at the end.
struct Scratch {
  Scratch() {
    std::string name = (fs::temp_directory_path() / "pluvaro-movie-bench-XXXXXX").string();
    path = mkdtemp(name.data()) != nullptr ? fs::path(name) : fs::path();
  }
  ~Scratch() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  fs::path path;
};

Scratch& scratch() {
  static Scratch dir;
  return dir;
}

// The frames of the first 250 virtual seconds, recorded once.
const MovieFrames& pictureFrames() {
  static const std::unique_ptr<MovieRecorder> recorder = [] {
    auto taking = std::make_unique<MovieRecorder>(MovieTiming{});
    const fs::path run = scratch().path / "run";
    fs::create_directories(run);
    std::ofstream(run / "pluvaro.cfg", std::ios::binary)
        << std::string(" 12\0 1 \0 2 \0 0 \0N  \0 1 \0N  ", 27);
    const fs::path before = fs::current_path();
    fs::current_path(run);
    SimScript script;
    script.stopNanos = 250 * nanosPerSecond;
    SimHost host(script, taking.get());
    auto program = std::make_unique<Program>(host);
    (void)runProgram(*program);
    fs::current_path(before);
    return taking;
  }();
  return recorder->frames();
}

void report(benchmark::State& state, std::size_t frames, std::uintmax_t bytes) {
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["frames"] = static_cast<double>(frames);
}

void MovieEncoding(benchmark::State& state, MovieFormat format, const char* name) {
  const MovieFrames& frames = pictureFrames();
  const fs::path file = scratch().path / name;
  for (auto _ : state) {
    if (const Result<void> written = writeMovie(file, format, 25, frames, {}); !written) {
      state.SkipWithError(written.error().c_str());
      return;
    }
  }
  report(state, frames.count(), fs::file_size(file));
}

// The yardstick: each frame as a palette PNG file.
void FramesAsPng(benchmark::State& state) {
  const MovieFrames& frames = pictureFrames();
  const fs::path folder = scratch().path / "png";
  fs::create_directories(folder);
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    MovieFrames::Reader reader(frames);
    for (std::size_t i = 0; !reader.done(); ++i) {
      const fs::path file = folder / ("frame" + std::to_string(i) + ".png");
      if (const Result<void> written = writePalettePng(file, reader.next()); !written) {
        state.SkipWithError(written.error().c_str());
        return;
      }
      bytes += fs::file_size(file);
    }
  }
  report(state, frames.count(), bytes);
}

BENCHMARK_CAPTURE(MovieEncoding, gif, MovieFormat::Gif, "film.gif")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(MovieEncoding, webm, MovieFormat::Webm, "film.webm")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(MovieEncoding, mp4, MovieFormat::Mp4, "film.mp4")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(FramesAsPng)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace pluvaro
