#pragma once
// The one key a paced host types for the program on a device where nobody types (the screen
// saver). No user's key reaches the program there, so the title screen would stand still forever
// once its preview has finished: the host types a Space, as a user would, the first time the
// screen has stood unchanged for three seconds, and never again. With the title screen off, the
// first such stillness is the five seconds for which a finished picture is held, and the program
// discards every key typed there.
#include <cstdint>
#include <optional>

#include "services/keys.hpp"

namespace pluvaro {

class StillScreenKey {
 public:
  static constexpr std::uint64_t stillnessNanos = 3'000'000'000;

  // Called as the host goes with the screen's version (Screen::version) and the time on a
  // monotonic clock: the key, once, when it is due.
  std::optional<KeyText> update(std::uint64_t screenVersion, std::uint64_t nowNanos);

 private:
  std::uint64_t seenVersion_ = 0;
  std::optional<std::uint64_t> lastChange_;
  bool typed_ = false;
};

}  // namespace pluvaro
