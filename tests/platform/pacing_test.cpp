// The emulated PC's pacing against an injected wall clock: the emulated time that key polls and
// clock readings cost, the sleeps at frame boundaries, the dropped debt, the speed ladder, and the
// paced host's schedule of input and presentation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pacing/emulated_pc.hpp"
#include "platform/pacing/paced_host.hpp"
#include "services/machine.hpp"

namespace pluvaro {
namespace {

constexpr std::uint64_t ms = 1'000'000;  // nanoseconds
constexpr std::uint64_t frame = 16 * ms;

// A wall clock that moves only when told to, or by the sleeps asked of it.
class FakeWallClock final : public WallClock {
 public:
  std::uint64_t nowNanos() override { return now; }
  void sleepForNanos(std::uint64_t nanos) override {
    sleeps.push_back(nanos);
    now += nanos;
  }
  std::uint64_t now = 5'000 * ms;
  std::vector<std::uint64_t> sleeps;
};

// Charges until the next frame boundary; returns how many charges that took.
int chargeToBoundary(EmulatedPc& pc) {
  int charges = 1;
  while (!pc.charge()) ++charges;
  return charges;
}

TEST(PcSpeed, TheLadderFromAnEighthToSixtyFourTimesAndTheFastestStep) {
  struct Rung {
    int step;
    std::uint64_t costNanos;
    const char* text;
  };
  const std::vector<Rung> ladder{
      {-3, 8 * ms, "0.125 pass/ms"}, {-2, 4 * ms, "0.25 pass/ms"},
      {-1, 2 * ms, "0.5 pass/ms"},   {0, 1 * ms, "1 pass/ms"},
      {1, 500'000, "2 pass/ms"},     {3, 125'000, "8 pass/ms"},
      {6, 15'625, "64 pass/ms"},     {7, 0, "fastest"},
  };
  for (const Rung& rung : ladder) {
    const PcSpeed speed = PcSpeed::atStep(rung.step);
    EXPECT_EQ(speed.costNanos(), rung.costNanos) << rung.step;
    EXPECT_EQ(speed.text(), rung.text) << rung.step;
  }
  EXPECT_EQ(PcSpeed().costNanos(), defaultCostNanos);
  // Walking the ladder: every step is reached, and its ends hold.
  PcSpeed speed = PcSpeed::atStep(PcSpeed::slowestStep);
  EXPECT_EQ(speed.slower(), speed);
  for (int step = PcSpeed::slowestStep + 1; step <= PcSpeed::fastestStep; ++step) {
    speed = speed.faster();
    EXPECT_EQ(speed.step(), step);
  }
  EXPECT_TRUE(speed.fastest());
  EXPECT_EQ(speed.faster(), speed);
  EXPECT_EQ(passesPerMillisecondText(23.44), "23.4");
  EXPECT_EQ(passesPerMillisecondText(31415.9), "31416");
}

TEST(EmulatedPc, EveryChargeCostsTheSpeedsTimeAndSleepsComeAtFrameBoundariesOnly) {
  for (const int step : {-3, 0, 6}) {
    FakeWallClock wall;
    EmulatedPc pc(wall, frame);
    pc.setSpeed(PcSpeed::atStep(step));
    pc.start();
    const std::uint64_t cost = pc.costNanos();
    const auto chargesPerFrame = static_cast<int>((frame + cost - 1) / cost);
    for (int boundary = 1; boundary <= 3; ++boundary) {
      EXPECT_EQ(chargeToBoundary(pc), chargesPerFrame) << "step " << step;
      EXPECT_EQ(pc.nowNanos(), boundary * chargesPerFrame * cost);
      // Between boundaries nothing slept; at the boundary it sleeps exactly as far as the
      // emulated PC is ahead of the wall clock (which did not move by itself here).
      EXPECT_EQ(wall.sleeps.size(), static_cast<std::size_t>(boundary - 1));
      EXPECT_FALSE(pc.pace().has_value());
      EXPECT_EQ(wall.sleeps.back(), chargesPerFrame * cost) << "step " << step;
    }
  }
}

TEST(EmulatedPc, NeverSleepsWhenNotAheadAndDropsADebtBeyondTheCap) {
  FakeWallClock wall;
  EmulatedPc pc(wall, frame);
  pc.start();
  // The machine is slow: a frame of charges takes longer than a frame of wall time.
  chargeToBoundary(pc);
  wall.now += 200 * ms;
  EXPECT_FALSE(pc.pace().has_value());
  EXPECT_TRUE(wall.sleeps.empty());
  EXPECT_EQ(pc.nowNanos(), frame);  // behind by 184 ms: within the cap, kept
  chargeToBoundary(pc);
  wall.now += 100 * ms;  // behind by 268 ms
  const std::optional<ClockJump> jump = pc.pace();
  ASSERT_TRUE(jump.has_value());
  EXPECT_EQ(*jump, (ClockJump{2 * frame, 300 * ms - 2 * frame}));
  EXPECT_EQ(pc.nowNanos(), 300 * ms);  // at the wall clock again
  EXPECT_TRUE(wall.sleeps.empty());
}

TEST(EmulatedPc, TheFastestStepRunsOnTheWallClockAndTheClockNeverGoesBack) {
  FakeWallClock wall;
  EmulatedPc pc(wall, frame);
  pc.start();
  chargeToBoundary(pc);
  (void)pc.pace();  // slept a frame: emulated and wall time are both 16 ms in
  for (int i = 0; i < 5; ++i) (void)pc.charge();  // 5 ms ahead of the wall clock
  pc.setSpeed(PcSpeed::atStep(PcSpeed::fastestStep));
  EXPECT_EQ(pc.nowNanos(), frame + 5 * ms);
  EXPECT_EQ(pc.costNanos(), 0u);
  wall.now += 40 * ms;
  EXPECT_EQ(pc.nowNanos(), frame + 45 * ms);
  // Charges cost nothing, and boundaries still come; no sleeps.
  for (int i = 0; i < 10; ++i) chargeToBoundary(pc), (void)pc.pace();
  EXPECT_EQ(pc.nowNanos(), frame + 45 * ms);
  EXPECT_EQ(wall.sleeps.size(), 1u);
  // Back to a set speed: the emulated clock goes on from the wall clock's reading.
  pc.setSpeed(PcSpeed());
  (void)pc.charge();
  EXPECT_EQ(pc.nowNanos(), frame + 46 * ms);
}

TEST(EmulatedPc, MeasuresTheSpeedReached) {
  FakeWallClock wall;
  EmulatedPc pc(wall, frame);
  pc.setSpeed(PcSpeed::atStep(6));  // 64 passes per millisecond asked for
  pc.start();
  // The machine manages 1000 charges per 50 ms of wall time, 20 per millisecond.
  for (int batch = 0; batch < 25; ++batch) {
    for (int i = 0; i < 1000; ++i) (void)pc.charge();
    wall.now += 50 * ms;
    (void)pc.pace();
  }
  EXPECT_NEAR(pc.reachedPassesPerMillisecond(), 20.0, 0.5);
}

// A paced host over the fake clock that records what it was asked to do.
class RecordingHost final : public PacedHost {
 public:
  RecordingHost() : PacedHost(wall, frame) {}
  bool canShowMode(int) const override { return true; }
  void type(KeyText key) { typeKey(key); }
  void faster() { fasterSpeed(); }

  FakeWallClock wall;
  std::vector<KeyText> toType;
  int pumps = 0;
  std::vector<std::uint64_t> presentedAt;
  std::vector<bool> blinkLitAt;
  std::vector<std::string> speedsShown;

 protected:
  std::uint64_t wallTimeOfDayMicros() override { return 12ULL * 3600 * 1'000'000 + 3'456; }
  void pumpInput() override {
    ++pumps;
    for (const KeyText key : toType) typeKey(key);
    toType.clear();
  }
  void presentFrame(const Screen&, bool blinkLit) override {
    presentedAt.push_back(wall.now);
    blinkLitAt.push_back(blinkLit);
  }
  void speedShown(const std::string& status, bool byUser) override {
    speedsShown.push_back(status + (byUser ? " (key)" : ""));
  }
};

TEST(PacedHost, TheClockIsTheStartTimePlusTheEmulatedTime) {
  RecordingHost host;
  Machine machine(host);
  // The start is taken in whole hundredths: 12:00:00.003456 starts at 12:00:00.
  EXPECT_EQ(host.timeOfDayMicros(), 12ULL * 3600 * 1'000'000);
  for (int i = 0; i < 250; ++i) (void)machine.pollKey();
  EXPECT_EQ(host.timeOfDayMicros(), 12ULL * 3600 * 1'000'000 + 250'000);
  EXPECT_FLOAT_EQ(machine.clockSeconds(), 43200.2f);  // the 251st reading, at 12:00:00.251
}

TEST(PacedHost, ServesInputAndFramesAtFrameBoundariesAndPresentsOnlyChanges) {
  RecordingHost host;
  Machine machine(host);
  const auto pass = [&] {
    const KeyText key = machine.pollKey();
    machine.checkEvents();
    return key;
  };
  (void)pass();  // the first boundary: input pumped, the first frame presented
  EXPECT_EQ(host.pumps, 1);
  EXPECT_EQ(host.presentedAt.size(), 1u);
  // 16 polls make the next frame boundary; nothing changed on the screen, so nothing shows.
  for (int i = 0; i < 16; ++i) (void)pass();
  EXPECT_EQ(host.pumps, 2);
  EXPECT_EQ(host.presentedAt.size(), 1u);
  // A key typed at a boundary is polled by the next pass; a change of the screen is presented.
  host.toType.push_back(keys::F1);
  ASSERT_EQ(machine.screen.setScreenMode(12), ErrorCode::None);
  KeyText polled;
  for (int i = 0; i < 20 && polled.empty(); ++i) polled = pass();
  EXPECT_EQ(polled, keys::F1);
  EXPECT_EQ(host.presentedAt.size(), 2u);
  // Frames are a frame period of wall time apart, kept so by the pacing's sleeps.
  EXPECT_GE(host.presentedAt[1] - host.presentedAt[0], frame * 3 / 4);
}

TEST(PacedHost, ASpeedKeyChangesTheCostAtOnceAndIsShown) {
  RecordingHost host;
  Machine machine(host);
  (void)machine.pollKey();
  machine.checkEvents();
  host.faster();
  EXPECT_EQ(host.speed(), PcSpeed::atStep(1));
  EXPECT_EQ(host.speedsShown, std::vector<std::string>{"2 pass/ms (key)"});
  const std::uint64_t before = host.timeOfDayMicros();
  (void)machine.pollKey();
  EXPECT_EQ(host.timeOfDayMicros() - before, 500u);
}

}  // namespace
}  // namespace pluvaro

namespace pluvaro {
namespace {

// Mode 10's colour 2 blinks as the EGA's did: lit and dark by turns for 16 frames of 60 Hz each
// (266.7 ms), presented even when nothing else on the screen changes.
TEST(PacedHost, ModeTensBlinkingColourTurnsEverySixteenSixtiethsOfASecond) {
  RecordingHost host;
  Machine machine(host);
  ASSERT_EQ(machine.screen.setScreenMode(10), ErrorCode::None);
  for (int i = 0; i < 2000; ++i) {  // two seconds of polls, the screen left as it is
    (void)machine.pollKey();
    machine.checkEvents();
  }
  std::vector<std::uint64_t> turns;  // wall times at which the phase shown changed
  for (std::size_t i = 1; i < host.blinkLitAt.size(); ++i) {
    if (host.blinkLitAt[i] != host.blinkLitAt[i - 1]) turns.push_back(host.presentedAt[i]);
  }
  ASSERT_GE(turns.size(), 6u);
  for (std::size_t i = 1; i < turns.size(); ++i) {
    // Each phase lasts 266.7 ms, give or take the frame at which its end is presented.
    EXPECT_NEAR(static_cast<double>(turns[i] - turns[i - 1]), 266.7 * ms, 17.0 * ms) << i;
  }
  // Between the turns nothing was presented: the picture did not change.
  EXPECT_EQ(host.presentedAt.size(), turns.size() + 1);
}

}  // namespace
}  // namespace pluvaro
