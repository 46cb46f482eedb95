#pragma once
// The settings file (pluvaro.cfg) as the program found it at the start of a session, which a
// recipe or a replay link recreates so that the program starts with the same settings.
#include <optional>
#include <string>

namespace pluvaro {

// The settings file as the program found it at the start.
struct StartupSettings {
  std::optional<std::string> bytes;  // nothing: there was no such file
  bool readOnly = false;             // it could be read but not written
  std::string unreadable;            // why it exists but could not be read; empty when it could
};

}  // namespace pluvaro
