#pragma once
#include <cstdint>

namespace pluvaro {

// The error trap in force decides what a failing operation leads to.
enum class ErrorTrap : std::uint8_t { WriteDefaults, VideoMessage, IgnoreErrors };

struct ErrorTrapState {
  ErrorTrap inForce = ErrorTrap::WriteDefaults;
  // Set from the moment a failure under WriteDefaults or VideoMessage is taken up until its
  // handling has finished; a failure meanwhile is not trapped but ends the program.
  bool handling = false;
};

// The two traps that do more than skip the failed operation; the program control provides them.
class TrapActions {
 public:
  virtual void writeDefaultSettings() = 0;
  [[noreturn]] virtual void showVideoMessage() = 0;

 protected:
  ~TrapActions() = default;
};

}  // namespace pluvaro
