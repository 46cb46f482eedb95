#pragma once
// A replay link: the fragment of the web page's address that holds a session, so that the page
// plays it again to the same picture. It is the recipe in another form: `cfg=` the settings
// file's bytes when the session had one, then pluvaro-sim's own options without their dashes
// (`start=`, `cost-us=`, `key=`, `type=`, `jump=`, `until=`), joined by `&`,
// their values percent-encoded. The replay ends at `until`, the moment of the picture:
//
//   cfg=%2012%00%201%20%00%202%20%00%200%20%00N%20%20%00%201%20%00N%20%20&until=249.8
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/shared/pacing/session_record.hpp"
#include "services/result.hpp"

namespace pluvaro {

// The fragment (without its '#') that replays `recipe` up to its picture.
std::string replayFragment(const SessionRecipe& recipe);

struct ReplayLink {
  std::optional<std::string> settings;  // pluvaro.cfg's bytes; none: there was no file
  SessionRecord session;
  std::uint64_t endNanos = 0;  // the moment of the picture, where the replay ends
};

// The session of a fragment; fails with one line that says what is wrong with it, also when it
// is a session that no host makes: a poll's cost beyond the speed ladder's reach, or clock
// jumps that overlap (its times are bounded as pluvaro-sim's are).
Result<ReplayLink> readReplayFragment(std::string_view fragment);

}  // namespace pluvaro
