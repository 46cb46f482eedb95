// The one key the saver types: after the first three seconds of an unchanged screen, once.
#include <gtest/gtest.h>

#include "platform/shared/pacing/still_screen_key.hpp"

namespace pluvaro {
namespace {

constexpr std::uint64_t second = 1'000'000'000;

TEST(StillScreenKeyTest, TypesASpaceOnceAfterThreeStillSeconds) {
  StillScreenKey key;
  EXPECT_FALSE(key.update(1, 0));
  // Changes keep putting it off.
  EXPECT_FALSE(key.update(1, 2 * second));
  EXPECT_FALSE(key.update(2, 2 * second + 1));
  EXPECT_FALSE(key.update(2, 5 * second));
  EXPECT_EQ(key.update(2, 5 * second + 1), KeyText::character(' '));
  // Never again, however long the screen stands still after that.
  EXPECT_FALSE(key.update(2, 9 * second));
  EXPECT_FALSE(key.update(3, 10 * second));
  EXPECT_FALSE(key.update(3, 100 * second));
}

TEST(StillScreenKeyTest, CountsTheStillnessFromTheFirstLook) {
  StillScreenKey key;
  EXPECT_FALSE(key.update(0, 50 * second));
  EXPECT_FALSE(key.update(0, 53 * second - 1));
  EXPECT_EQ(key.update(0, 53 * second), KeyText::character(' '));
}

}  // namespace
}  // namespace pluvaro
