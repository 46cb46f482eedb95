#pragma once
// Where Pluvaro keeps its settings on Windows: %APPDATA%\Pluvaro (the user's roaming application
// data), in which the screen saver, its settings window and the Start menu's Pluvaro all run, so
// that they share one pluvaro.cfg.
#include <filesystem>
#include <string>

namespace pluvaro {

// Makes %APPDATA%\Pluvaro when it is missing and makes it the current directory; false, with
// the reason in `why`, when that fails.
bool enterSettingsFolder(std::string& why);

}  // namespace pluvaro
