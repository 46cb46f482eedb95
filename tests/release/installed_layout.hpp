#pragma once
// What an installation of Pluvaro holds below its prefix (a DESTDIR staging area or a Debian
// package extracted into a scratch root), checked file by file.
#include <filesystem>

namespace pluvaro::testing {

// Adds a test failure for every file missing or wrong below `prefix` (the staged "/usr").
void expectInstalledLayout(const std::filesystem::path& prefix);

}  // namespace pluvaro::testing
