// What ends the running screen saver: a mouse move beyond a few pixels of where it first stood,
// and another program in the foreground once the saver has had it.
#include "platform/devices/windows/scr_wake.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pluvaro {
namespace {

TEST(ScrWakeTest, AMoveEndsTheSaverOnlyBeyondAFewPixelsOfTheFirstPlace) {
  struct Case {
    std::vector<std::pair<int, int>> moves;  // every move but the last does not end it
  };
  const std::vector<Case> ending{
      {{{100, 100}, {105, 100}}},
      {{{100, 100}, {100, 95}}},
      {{{100, 100}, {103, 103}, {96, 104}, {95, 100}}},  // drifting back and forth, then away
      {{{0, 0}, {-5, 0}}},                               // on a monitor left of the main one
  };
  for (const Case& c : ending) {
    ScrWake wake;
    for (std::size_t i = 0; i + 1 < c.moves.size(); ++i) {
      EXPECT_FALSE(wake.mouseAt(c.moves[i].first, c.moves[i].second)) << "move " << i;
    }
    EXPECT_TRUE(wake.mouseAt(c.moves.back().first, c.moves.back().second));
  }
  ScrWake still;
  for (const auto& [x, y] : {std::pair{500, 300}, {504, 296}, {496, 304}, {500, 300}}) {
    EXPECT_FALSE(still.mouseAt(x, y)) << x << "," << y;
  }
}

TEST(ScrWakeTest, LosingTheForegroundEndsTheSaverOnlyOnceItHasHadIt) {
  struct Case {
    std::vector<bool> changes;  // active or not; every change but the last does not end it
    bool ends;
  };
  const std::vector<Case> cases{
      {{true, false}, true},
      {{false}, false},  // another program was in front as the saver started
      {{false, false, true, false}, true},
      {{true, true, false}, true},
      {{true}, false},
  };
  for (const Case& c : cases) {
    ScrWake wake;
    for (std::size_t i = 0; i + 1 < c.changes.size(); ++i) {
      EXPECT_FALSE(wake.activeProgram(c.changes[i])) << "change " << i;
    }
    EXPECT_EQ(wake.activeProgram(c.changes.back()), c.ends) << ::testing::PrintToString(c.changes);
  }
}

}  // namespace
}  // namespace pluvaro
