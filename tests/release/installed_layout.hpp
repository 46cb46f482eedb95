#pragma once
// What an installation of Pluvaro holds below its prefix (a DESTDIR staging area or a Debian
// package extracted into a scratch root), checked file by file.
#include <filesystem>
#include <string>

namespace pluvaro::testing {

// Adds a test failure for every file missing or wrong in the tree `root` (a staging area or an
// unpacked package) of an install below `prefix` ("usr", "usr/local"); the screen saver's link
// and entry for xscreensaver are below root/usr whatever the prefix, where xscreensaver looks.
void expectInstalledLayout(const std::filesystem::path& root, const std::string& prefix = "usr");

}  // namespace pluvaro::testing
