#pragma once
// The command line of pluvaro-sim: where the run happens and the script it follows.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/sim_host.hpp"

namespace pluvaro {

struct SimOptions {
  std::filesystem::path dir;  // empty: the current directory
  SimScript script;
  // Written when the program has ended or the run has stopped, in the order given.
  std::vector<std::filesystem::path> endShots;
  bool help = false;
};

// The parsed options, or why the arguments are wrong (`error` non-empty). Shot files are made
// absolute against the current directory, so that changing to `dir` afterwards keeps them.
struct SimOptionsParse {
  SimOptions options;
  std::string error;
};

SimOptionsParse parseSimOptions(const std::vector<std::string_view>& args);

// The text of --help.
std::string simUsage();

}  // namespace pluvaro
