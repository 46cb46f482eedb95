#pragma once
// A script that whoever may read it may run (a recipe of a picture), written on a POSIX system.
#include <filesystem>
#include <string>

#include "services/result.hpp"

namespace pluvaro {

// Writes `text` to `file`, which keepPicture has claimed, whole or not at all (the claimed empty
// name stays until the script is complete), and lets whoever may read it run it.
Result<void> writeExecutableScript(const std::filesystem::path& file, const std::string& text);

}  // namespace pluvaro
