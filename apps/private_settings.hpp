#pragma once
// The screen saver's settings options, run on a private copy of the settings file: the user's
// pluvaro.cfg (or the default file when there is none) with the options' records written over
// it, in a folder of its own that the saver enters and removes at the end. The user's file is
// never written.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/saver/saver_options.hpp"
#include "services/result.hpp"

namespace pluvaro {

// The settings file `userFile` (its bytes; nothing when there is none) with `options` written
// over its records, as the program would write them.
std::string settingsWithOptions(const std::optional<std::string>& userFile,
                                const std::vector<SettingOption>& options);

// Makes a private folder below the temporary folder holding that file as pluvaro.cfg (from
// pluvaro.cfg in the current directory) and enters it; gives the folder, to be removed after the
// run.
Result<std::filesystem::path> enterPrivateSettings(const std::vector<SettingOption>& options);

}  // namespace pluvaro
