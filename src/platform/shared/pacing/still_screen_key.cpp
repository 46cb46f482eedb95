#include "platform/shared/pacing/still_screen_key.hpp"

namespace pluvaro {

std::optional<KeyText> StillScreenKey::update(bool screenChanged, std::uint64_t nowNanos) {
  if (typed_) return std::nullopt;
  if (screenChanged || !lastChange_) {
    lastChange_ = nowNanos;
    return std::nullopt;
  }
  if (nowNanos - *lastChange_ < stillnessNanos) return std::nullopt;
  typed_ = true;
  return KeyText::character(' ');
}

}  // namespace pluvaro
