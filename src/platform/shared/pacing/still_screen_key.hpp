#pragma once
// The one key a paced host types for the program on a device where nobody types (the screen
// saver). No user's key reaches the program there, so the title screen would stand still forever
// once its preview has finished: the host types a Space, as a user would, the first time the
// screen has stood unchanged for three seconds, and never again. The title screen comes only
// before the first picture, so the host stops asking once that picture has begun: with the title
// screen off no key is typed (the five seconds for which a finished picture is held would be the
// first such stillness; the restart discards the key, but a poll more shifts every later moment).
#include <cstdint>
#include <optional>

#include "services/keys.hpp"

namespace pluvaro {

class StillScreenKey {
 public:
  static constexpr std::uint64_t stillnessNanos = 3'000'000'000;

  // Called as the host goes with the screen's version (Screen::version) and the emulated PC's
  // time, so that the key comes at the same moment of the session however fast the host runs:
  // the key, once, when it is due.
  std::optional<KeyText> update(std::uint64_t screenVersion, std::uint64_t nowNanos);

 private:
  std::uint64_t seenVersion_ = 0;
  std::optional<std::uint64_t> lastChange_;
  bool typed_ = false;
};

}  // namespace pluvaro
