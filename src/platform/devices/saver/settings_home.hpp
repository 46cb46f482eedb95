#pragma once
// Where the screen saver keeps its settings: the program reads and writes pluvaro.cfg in its
// current directory, and the saver runs it in the same directory as the desktop entry does,
// ${XDG_CONFIG_HOME:-~/.config}/pluvaro, so that both share one pluvaro.cfg.
#include <filesystem>

#include "services/result.hpp"

namespace pluvaro {

// The directory from XDG_CONFIG_HOME (when set to an absolute path) or HOME, given as the
// variables' values (nullptr when unset). Fails when neither says where it is.
Result<std::filesystem::path> settingsHome(const char* xdgConfigHome, const char* home);

// Makes `directory` (with its parents) and makes it the current directory.
Result<void> enterSettingsHome(const std::filesystem::path& directory);

}  // namespace pluvaro
