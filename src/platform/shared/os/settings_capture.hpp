#pragma once
// The settings file as the program is about to find it at the start, kept for the recipes of
// its pictures (which recreate it) and for the screen saver's private copy.
#include <cstddef>
#include <filesystem>

#include "platform/shared/session/startup_settings.hpp"

namespace pluvaro {

// A settings file beyond this size is not captured; the program reads its first 28 bytes only.
constexpr std::size_t maxCapturedSettingsBytes = 65'536;

// Reads `file`: its bytes and whether it is read-only, nothing when it is missing, or why it
// cannot be read (not a regular file, larger than the limit, the system's reason).
StartupSettings captureStartupSettings(const std::filesystem::path& file);

}  // namespace pluvaro
