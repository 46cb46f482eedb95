// The sessions a replay link may hold: those a host can make. A poll's cost is bounded by the
// speed ladder (the slowest step, and the quickest pass the fastest step can be settled at),
// clock jumps never overlap, and times stay within what pluvaro-sim names; anything beyond is
// refused with one line that says what is wrong, and every session a host records is taken.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/shared/pacing/pc_speed.hpp"
#include "platform/shared/pacing/session_record.hpp"
#include "platform/shared/recipe/replay_link.hpp"

namespace pluvaro {
namespace {

constexpr std::uint64_t ms = 1'000'000;  // nanoseconds

TEST(ReplayLinkBounds, RefusesWhatNoHostMakesWithOneLine) {
  const std::string costs =
      " is not the cost of a poll at a speed a host runs at (from 0.002 "
      "to 8000 microseconds)";
  const struct {
    std::string_view fragment;
    std::string line;
  } cases[] = {
      // A replay that would take a minute of the page's time for a second of its own.
      {"cost-us=0.001&until=250", "cost-us: 0.001" + costs},
      // One that would stand still for a day at every poll.
      {"cost-us=86400000000&until=1", "cost-us: 86400000000" + costs},
      {"cost-us=8000.001", "cost-us: 8000.001" + costs},
      {"cost-us=2=0.001&until=5", "cost-us: 0.001" + costs},
      {"jump=1=5&jump=3=1&until=9",
       "jump: the jump at 3 s comes before the clock has landed from the one at 1 s"},
      {"jump=3=1&jump=1=5",
       "jump: the jump at 3 s comes before the clock has landed from the "
       "one at 1 s"},
      {"until=1000000000.000000001",
       "--until: \"1000000000.000000001\" is not a time in seconds (a decimal number from 0 to "
       "1000000000 with at most nine digits after the point)"},
  };
  for (const auto& [fragment, line] : cases) {
    const Result<ReplayLink> link = readReplayFragment(fragment);
    ASSERT_FALSE(link) << fragment;
    EXPECT_EQ(link.error(), line) << fragment;
  }
}

TEST(ReplayLinkBounds, TakesTheEdgesOfTheBounds) {
  const Result<ReplayLink> link =
      readReplayFragment("cost-us=0.002&cost-us=1=8000&jump=6=1&jump=1=5&until=1000000000");
  ASSERT_TRUE(link) << link.error();
  EXPECT_EQ(link->session.startCostNanos(), quickestPassNanos);
  EXPECT_EQ(link->session.events().costChanges,
            (std::vector<CostChange>{{1'000 * ms, slowestCostNanos}}));
  EXPECT_EQ(link->session.events().jumps,
            (std::vector<ClockJump>{{1'000 * ms, 5'000 * ms}, {6'000 * ms, 1'000 * ms}}));
  EXPECT_EQ(link->endNanos, 1'000'000'000'000 * ms);
}

// A session through every step of the ladder, the fastest settled at the quickest pass a machine
// could make, with jumps: its link is taken, and holds the session as recorded.
TEST(ReplayLinkBounds, TakesEverySessionAHostRecords) {
  SessionRecipe recipe;
  SessionRecord& record = recipe.record;
  record.start(0, PcSpeed::atStep(PcSpeed::slowestStep).costNanos());
  std::uint64_t now = 0;
  for (PcSpeed speed = PcSpeed::atStep(PcSpeed::slowestStep);; speed = speed.faster()) {
    now += 100 * ms;
    record.addCostChange({now, speed.costNanos()});
    if (speed.fastest()) break;
  }
  // A billion charges in a millisecond: faster than any machine, settled at the quickest.
  now += ms;
  record.settleFastest(now, 1'000'000'000);
  record.addJump({now, 300 * ms});
  now += 300 * ms;
  record.addJump({now, 250 * ms});
  recipe.shotAtNanos = now + 250 * ms;
  const Result<ReplayLink> link = readReplayFragment(replayFragment(recipe));
  ASSERT_TRUE(link) << link.error();
  EXPECT_EQ(link->session.events().costChanges, record.events().costChanges);
  EXPECT_EQ(link->session.events().costChanges.back().costNanos, quickestPassNanos);
  EXPECT_EQ(link->session.events().jumps, record.events().jumps);
}

}  // namespace
}  // namespace pluvaro
