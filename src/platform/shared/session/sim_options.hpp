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
