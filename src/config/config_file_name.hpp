#pragma once
// The name of the configuration file, in the current directory. On its own, so that the hosts
// that name the file (the recipes that recreate it, the page that stores it) see the name and
// nothing else of the program.
namespace pluvaro {

inline constexpr const char* configFileName = "pluvaro.cfg";

}  // namespace pluvaro
