#pragma once
// Random runs of pluvaro-sim for the property tests: from a seed, a configuration file (valid,
// edited by hand in odd ways, or missing), a time of day to start at (often just before
// midnight), a speed, a length, and keys typed at any moment.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pluvaro::testing {

struct Scenario {
  std::optional<std::string> config;   // the bytes of pluvaro.cfg; nothing: no file
  std::vector<std::string> arguments;  // for pluvaro-sim, without --dir and the shots
  std::string until;                   // the stop time, as given to --until
  bool typesEsc = false;
  std::string summary;  // the scenario in words, for a failure message
};

Scenario randomScenario(std::uint64_t seed);

}  // namespace pluvaro::testing
