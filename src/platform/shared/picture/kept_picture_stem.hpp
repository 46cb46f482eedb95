#pragma once
// The name every host gives a picture the user keeps (and its recipe), after the local time.
#include <ctime>
#include <string>

namespace pluvaro {

// "pluvaro-YYYYMMDD-HHMMSS" for the local time `when`.
std::string keptPictureStem(std::time_t when);

}  // namespace pluvaro
