#pragma once
// The screen saver's settings options, run on a private copy of the settings file: the user's
// pluvaro.cfg (or the default file when there is none) with the options' records written over
// it, in a folder of its own that the saver enters. The user's file is never written.
//
// The folder goes with the saver however the saver goes: a small process forked before anything
// else runs waits for the saver's end and removes it then, so that an end no code of the saver
// sees (SIGKILL, or the X server's death, after which the saver ends at once in its handler of
// the lost connection) leaves nothing behind either.
#include <sys/types.h>

#include <filesystem>
#include <memory>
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

// The private folder the saver works in; removed by its keeper once the saver has ended, or once
// this object goes (which then waits for the removal).
class PrivateSettings {
 public:
  // Makes the folder below the temporary folder holding the copy as pluvaro.cfg (from pluvaro.cfg
  // in the current directory, read as the program reads its settings: a named pipe, a device or
  // a file larger than any settings file is refused) and enters it. Before any thread starts.
  static Result<std::unique_ptr<PrivateSettings>> enter(const std::vector<SettingOption>& options);
  ~PrivateSettings();
  PrivateSettings(const PrivateSettings&) = delete;
  PrivateSettings& operator=(const PrivateSettings&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  PrivateSettings(std::filesystem::path folder, pid_t keeper, int lifeline)
      : folder_(std::move(folder)), keeper_(keeper), lifeline_(lifeline) {}

  std::filesystem::path folder_;
  pid_t keeper_;
  // The write end of a pipe that only this process holds: its close, however it comes, tells
  // the keeper that the saver has ended.
  int lifeline_;
};

}  // namespace pluvaro
