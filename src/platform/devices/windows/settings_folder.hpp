#pragma once
// Where Pluvaro keeps its settings on Windows: %APPDATA%\Pluvaro (the user's roaming application
// data), in which the screen saver, its settings dialog and pluvaro.exe all run, so that they
// share one pluvaro.cfg; pluvaro.exe runs in another folder only when it is told one.
#include <filesystem>
#include <optional>
#include <string>

namespace pluvaro {

// %APPDATA%\Pluvaro; nothing, with the reason in `why`, when there is no %APPDATA%.
std::optional<std::filesystem::path> settingsFolder(std::string& why);

// Makes %APPDATA%\Pluvaro when it is missing and makes it the current directory; false, with
// the reason in `why`, when that fails.
bool enterSettingsFolder(std::string& why);

}  // namespace pluvaro
