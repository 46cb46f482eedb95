#pragma once
// The folder of the running program, where pluvaro-sim is installed beside it.
#include <filesystem>
#include <optional>

namespace pluvaro {

// Empty when the system cannot tell.
std::optional<std::filesystem::path> programFolder();

}  // namespace pluvaro
