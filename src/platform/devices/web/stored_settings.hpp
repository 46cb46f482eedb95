#pragma once
// pluvaro.cfg kept in the page's storage. The program's file code works on a file of the
// browser's memory file system, as it would on disk; this copies the stored bytes into that file
// before the program starts, and the file's bytes back into the storage whenever they changed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/shared/pacing/session_record.hpp"

namespace pluvaro {

// The settings file of a replayed session.
struct ReplayedSettings {
  std::optional<std::string> bytes;  // none: the session had no file
};

class StoredSettings {
 public:
  // Writes the stored bytes, when the storage holds any, as the program's file.
  StoredSettings();
  // Writes the replayed bytes as the program's file, and leaves the storage alone: a replay
  // changes none of the visitor's settings.
  explicit StoredSettings(const ReplayedSettings& replayed);
  // Stores the file's bytes when they differ from those last stored. Cheap: the file is small.
  void sync();
  // The file as the program finds it at the start: the stored bytes, or none.
  StartupSettings startup() const;

 private:
  std::optional<std::vector<std::uint8_t>> stored_;   // as the storage holds them
  std::optional<std::vector<std::uint8_t>> startup_;  // as the program found them
  bool stores_ = true;
};

}  // namespace pluvaro
