#pragma once
// The command line of pluvaro-sim: where the run happens and the script it follows. One table
// of its options (sim_options.cpp) reads the arguments, makes the text of --help and writes a
// command line back, as the recipes of pictures do.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared/movie/movie_format.hpp"
#include "platform/shared/movie/movie_timing.hpp"
#include "platform/shared/session/sim_script.hpp"
#include "services/result.hpp"

namespace pluvaro {

// How the screenshots and the film's frames are enlarged, for viewers that ignore PNG's pHYs and
// players that ignore a film's pixel aspect: a small screen shows tiny there, and a mode of tall
// pixels squashed.
struct PictureScale {
  // Each pixel becomes factor x factor. At most 6, so that the widest screen (640 pixels) stays
  // within the 4096 pixels across that PNG readers such as pluvaro's own take.
  static constexpr int maxFactor = 6;
  int factor = 1;
  // Rows (or columns) repeated as well, so that a pixel that is not square on a 4:3 monitor
  // becomes a square one: 320 x 200 is shown as 320 x 240.
  bool squarePixels = false;
};

// A film of the run, its frames taken at the moments of `timing`.
struct MovieRequest {
  std::filesystem::path file;
  MovieFormat format = MovieFormat::Gif;
  MovieTiming timing;
};

struct SimOptions {
  std::filesystem::path dir;  // empty: the current directory
  SimScript script;
  // Written when the program has ended or the run has stopped, in the order given.
  std::vector<std::filesystem::path> endShots;
  std::optional<MovieRequest> movie;
  PictureScale scale;  // of the screenshots and the film's frames
  bool help = false;
};

// The parsed options; fails with one line that says why the arguments are wrong. Shot and film
// files are made absolute against the current directory, so that changing to `dir` afterwards
// keeps them.
Result<SimOptions> parseSimOptions(const std::vector<std::string_view>& args);

// The text of --help.
std::string simUsage();

// One option of a command line with its value; the value is empty for an option without one.
struct SimArgument {
  std::string_view option;
  std::string value;
  friend bool operator==(const SimArgument&, const SimArgument&) = default;
};

// A command line that parseSimOptions reads back as the options it was written from, in three
// groups for a reader's sake: what holds for the whole run (--dir when one is given, --start,
// --cost-us, --no-graphics when the display has no graphics), the events in time order (keys,
// cost changes and clock jumps; at equal times in that order, each kind in the order given, with
// printable characters typed at one moment as one --type), then the screenshots (the timed ones
// in time order, then the end ones), the film and --until.
struct SimCommandLine {
  std::vector<SimArgument> setup, events, ending;
};

SimCommandLine simCommandLine(const SimOptions& options);

}  // namespace pluvaro
