#pragma once
// pluvaro-sim installed beside the running program (pluvaro-sim.exe on Windows), which the
// recipes of pictures run when it is there: found in the running program's own folder.
#include <optional>
#include <string>

namespace pluvaro {

// Its path in UTF-8, when it is there and can be run; empty too when the system cannot tell
// where the running program is.
std::optional<std::string> simulatorBesideThisProgram();

}  // namespace pluvaro
