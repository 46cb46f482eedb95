// The emulated PC's pacing against an injected wall clock: the emulated time that key polls and
// clock readings cost, the sleeps at frame boundaries, the dropped debt, the speed ladder, and the
// paced host's schedule of input and presentation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/shared/pacing/emulated_pc.hpp"
#include "platform/shared/pacing/paced_host.hpp"
#include "services/machine.hpp"
#include "services/unwind.hpp"
#include "services/waiting.hpp"
#include "support/fake_wall_clock.hpp"

namespace pluvaro {
namespace {

constexpr std::uint64_t ms = 1'000'000;  // nanoseconds
constexpr std::uint64_t frame = 16 * ms;

using testing::FakeWallClock;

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
    const char* multiple;  // as a command line names it
  };
  const std::vector<Rung> ladder{
      {-3, 8 * ms, "0.125 pass/ms", "1/8"}, {-2, 4 * ms, "0.25 pass/ms", "1/4"},
      {-1, 2 * ms, "0.5 pass/ms", "1/2"},   {0, 1 * ms, "1 pass/ms", "1"},
      {1, 500'000, "2 pass/ms", "2"},       {3, 125'000, "8 pass/ms", "8"},
      {6, 15'625, "64 pass/ms", "64"},      {7, 0, "fastest", "fastest"},
  };
  for (const Rung& rung : ladder) {
    const PcSpeed speed = PcSpeed::atStep(rung.step);
    EXPECT_EQ(speed.costNanos(), rung.costNanos) << rung.step;
    EXPECT_EQ(speed.text(), rung.text) << rung.step;
    EXPECT_EQ(PcSpeed::parse(rung.multiple), speed) << rung.multiple;
  }
  for (const char* refused : {"128", "1/16", "0", "3", "", "Fastest", "1/1", "01", "2 "})
    EXPECT_EQ(PcSpeed::parse(refused), std::nullopt) << refused;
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
  void slower() { slowerSpeed(); }
  SessionRecipe recipe() const { return recipeOfScreen(); }
  std::uint64_t nowNanos() const { return emulatedPc().nowNanos(); }

  FakeWallClock wall;
  bool stopAsked = false;  // the window was closed, or SIGTERM came
  std::vector<KeyText> toType;
  int pumps = 0;
  std::vector<std::uint64_t> presentedAt;
  std::vector<bool> blinkLitAt;
  std::vector<std::string> speedsShown;
  // Called at every pump after the keys of toType are typed, with the pump's number.
  std::function<void(RecordingHost&, int)> onPump;

 protected:
  std::uint64_t wallTimeOfDayMicros() override { return 12ULL * 3600 * 1'000'000 + 3'456; }
  void endIfStopRequested() override {
    if (stopAsked) throw ProgramEnd{0, ""};
  }
  void pumpInput() override {
    ++pumps;
    for (const KeyText key : toType) typeKey(key);
    toType.clear();
    if (onPump) onPump(*this, pumps);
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

namespace pluvaro {
namespace {

// Polls keys (each followed by the step-boundary check, as the logic does) until `pumps` frame
// boundaries have been served; the keys polled, with the emulated moment of their poll.
std::vector<RecordedKey> runToPump(RecordingHost& host, Machine& machine, int pumps) {
  std::vector<RecordedKey> polled;
  while (host.pumps < pumps) {
    const KeyText key = machine.pollKey();
    if (!key.empty()) polled.push_back({host.nowNanos(), key});
    machine.checkEvents();
  }
  return polled;
}

// A key typed at a frame boundary is stamped with the moment of the poll that receives it: the
// next one, which first pays the cost in force after the pump, speed keys of the same pump
// included.
TEST(SessionRecord, KeysAreStampedWithTheMomentOfThePollThatReceivesThem) {
  RecordingHost host;
  Machine machine(host);
  host.onPump = [](RecordingHost& h, int pump) {
    if (pump == 3) h.type(keys::F1);
    if (pump == 5) {
      h.type(KeyText::character('a'));
      h.faster();  // 2 pass/ms: the poll that receives 'a' and 'b' costs half a millisecond
      h.type(KeyText::character('b'));
    }
    if (pump == 7) {
      // A key typed before the recipe is taken in the same pump comes after its picture.
      h.type(KeyText::character('z'));
      const SessionRecipe recipe = h.recipe();
      EXPECT_EQ(recipe.record.keys().back(),
                (RecordedKey{recipe.untilNanos, KeyText::character('z')}));
    }
  };
  const std::vector<RecordedKey> polled = runToPump(host, machine, 6);
  const SessionRecipe recipe = host.recipe();
  const SessionRecord& record = recipe.record;
  ASSERT_EQ(polled.size(), 3u);
  // F1 arrived alone: it is polled at its stamp. 'a' and 'b' both arrive at the first poll after
  // their pump, half a millisecond after the boundary; 'b' is taken by the poll after that.
  const std::uint64_t fifthBoundary = polled[1].atNanos - 500'000;
  EXPECT_EQ(record.keys(), (std::vector<RecordedKey>{polled[0],
                                                     {polled[1].atNanos, polled[1].key},
                                                     {polled[1].atNanos, polled[2].key}}));
  EXPECT_EQ(polled[2].atNanos, polled[1].atNanos + 500'000);
  EXPECT_EQ(record.costChanges(), (std::vector<CostChange>{{fifthBoundary, 500'000}}));
  EXPECT_EQ(record.startCostNanos(), defaultCostNanos);
  EXPECT_EQ(record.startOfDayMicros(), 12ULL * 3600 * 1'000'000);
  EXPECT_TRUE(record.jumps().empty());
  EXPECT_TRUE(record.complete());
  // The screen of the sixth boundary is that after its poll; the replay stops at the next.
  EXPECT_EQ(recipe.untilNanos, recipe.shotAtNanos + 500'000);
  EXPECT_EQ(recipe.shotAtNanos, host.nowNanos());
  EXPECT_TRUE(recipe.graphics);
  runToPump(host, machine, 7);
}

// A machine that fell more than 250 ms behind has its clock moved forward at the frame boundary,
// before the timer check there; the jump is recorded at the moment of the poll before it, and a
// key typed at that boundary is stamped after the jump.
TEST(SessionRecord, AJumpIsRecordedAtTheMomentOfThePollBeforeItsBoundary) {
  RecordingHost host;
  Machine machine(host);
  std::uint64_t boundary = 0, afterJump = 0;
  host.onPump = [&](RecordingHost& h, int pump) {
    if (pump == 3) h.wall.now += 400 * ms;  // the machine stalls (suspended, say)
    if (pump == 4) {
      afterJump = h.nowNanos();
      h.type(keys::Esc);
    }
  };
  runToPump(host, machine, 3);
  boundary = host.nowNanos();
  ASSERT_EQ(machine.armTimerEvent(1, TimerAction::PeriodicRestart), ErrorCode::None);
  bool delivered = false;
  try {
    while (host.pumps < 4) {
      (void)machine.pollKey();
      machine.checkEvents();
    }
  } catch (const TimerDelivery&) {
    delivered = true;
  }
  EXPECT_FALSE(delivered) << "400 ms is not a second";
  const SessionRecord& record = host.recipe().record;
  ASSERT_EQ(record.jumps().size(), 1u);
  const ClockJump jump = record.jumps()[0];
  EXPECT_EQ(jump.atNanos, boundary + frame);
  EXPECT_EQ(jump.atNanos + jump.byNanos, afterJump);
  EXPECT_GT(jump.byNanos, EmulatedPc::debtCapNanos);
  EXPECT_LE(jump.byNanos, 400 * ms);
  ASSERT_EQ(record.keys().size(), 1u);
  EXPECT_EQ(record.keys()[0].atNanos, afterJump + defaultCostNanos);
}

// The fastest step has no emulated clock: the record keeps its stretch as one change of cost, the
// average duration of its charges on the wall clock, and the moment from which it is approximate.
TEST(SessionRecord, TheFastestStepIsRecordedAtTheAverageCostOfItsCharges) {
  RecordingHost host;
  Machine machine(host);
  std::uint64_t enteredAt = 0, leftAt = 0;
  int charges = 0;
  host.onPump = [&](RecordingHost& h, int pump) {
    if (pump == 3) {
      for (int i = 0; i < 7; ++i) h.faster();
      enteredAt = h.nowNanos();
    }
    if (pump > 3) h.wall.now += 2 * ms;  // the machine's charges take wall time
    if (pump == 8) {
      h.slower();  // 64 pass/ms
      leftAt = h.nowNanos();
    }
  };
  while (host.pumps < 8) {
    (void)machine.pollKey();
    machine.checkEvents();
    if (host.pumps >= 3 && host.pumps < 8) ++charges;
  }
  const SessionRecord& record = host.recipe().record;
  EXPECT_EQ(record.fastestFromNanos(), enteredAt);
  ASSERT_EQ(record.costChanges().size(), 2u);
  const double average = static_cast<double>(leftAt - enteredAt) / charges;
  EXPECT_EQ(record.costChanges()[0].atNanos, enteredAt);
  EXPECT_NEAR(static_cast<double>(record.costChanges()[0].costNanos), average, 1.0);
  EXPECT_EQ(record.costChanges()[1], (CostChange{leftAt, 15'625}));
}

TEST(SessionRecord, IsBoundedAndTheFastestStepIsSettledAtItsAverageCost) {
  SessionRecord record;
  record.start(0, defaultCostNanos);
  record.costChanged({1'000, 0});  // the fastest step
  record.keyTyped(keys::F1);
  record.stampKeys(2'000);
  record.settleFastest(1'000 + 3'000'000, 1'000'000);  // a million charges in 3 ms
  EXPECT_EQ(record.costChanges(), (std::vector<CostChange>{{1'000, 3}}));
  EXPECT_EQ(record.fastestFromNanos(), 1'000u);
  // Changes at one moment leave the last.
  record.costChanged({5'000, 500'000});
  record.costChanged({5'000, 250'000});
  EXPECT_EQ(record.costChanges().back(), (CostChange{5'000, 250'000}));
  EXPECT_EQ(record.costChanges().size(), 2u);
  while (record.complete()) record.jumped({10'000, 300 * ms});
  EXPECT_EQ(record.jumps().size() + record.keys().size() + record.costChanges().size(), 0u);
  record.keyTyped(keys::Esc);
  EXPECT_TRUE(record.keys().empty());
}

}  // namespace
}  // namespace pluvaro

namespace pluvaro {
namespace {

// The fastest step, after a while of drawing at full speed: ten key polls per microsecond of
// wall time, each changing the screen, which tunes the frame boundaries to thousands of charges
// apart. Returns the frames presented meanwhile.
std::size_t drawAtFullSpeed(RecordingHost& host, Machine& machine, std::uint64_t wallNanos) {
  while (!host.speed().fastest()) host.faster();
  EXPECT_EQ(machine.screen.setScreenMode(12), ErrorCode::None);
  const std::size_t presented = host.presentedAt.size();
  const std::uint64_t end = host.wall.now + wallNanos;
  for (int pass = 0; host.wall.now < end; ++pass) {
    (void)machine.pollKey();
    machine.checkEvents();
    (void)machine.screen.drawLine(static_cast<std::int16_t>(pass % 640), 10,
                                  static_cast<std::int16_t>(pass % 640), 10,
                                  static_cast<std::int16_t>(pass % 15 + 1));
    if (pass % 10 == 9) host.wall.now += 1'000;
  }
  return host.presentedAt.size() - presented;
}

std::uint64_t sleptSince(const RecordingHost& host, std::size_t firstSleep) {
  std::uint64_t slept = 0;
  for (std::size_t i = firstSleep; i < host.wall.sleeps.size(); ++i) slept += host.wall.sleeps[i];
  return slept;
}

// However fast the drawing, the fastest step presents at most one frame per frame period.
TEST(FastestStep, PresentsAtMostOneFramePerFramePeriod) {
  RecordingHost host;
  Machine machine(host);
  const std::size_t presented = drawAtFullSpeed(host, machine, 320 * ms);
  EXPECT_LE(presented, 320 / 16 + 1);
  EXPECT_GE(presented, 15u);
}

// A waiting loop charges once a pass, thousands of times fewer than the drawing did; each pass
// sleeps about a millisecond (waiting costs no CPU) and ends the frame, so that the host still
// answers at once: a key typed in the settings form, which waits for keys once its preview is
// done, is received by the next pass, and a stop during the hold ends the program.
TEST(FastestStep, AWaitSleepsAndTheHostAnswersAtEveryPass) {
  RecordingHost host;
  Machine machine(host);
  drawAtFullSpeed(host, machine, 50 * ms);
  const int pumps = host.pumps;
  const std::size_t sleeps = host.wall.sleeps.size();
  host.toType.push_back(keys::F1);
  int keyAtPass = 0;
  for (int pass = 1; pass <= 500; ++pass) {
    if (machine.pollKey() == keys::F1) keyAtPass = pass;
    machine.checkEvents();
    machine.idle();
  }
  EXPECT_GE(keyAtPass, 1);
  EXPECT_LE(keyAtPass, 3);
  EXPECT_GE(host.pumps - pumps, 450) << "the host was not served while waiting";
  // Asserted: a wait that does not sleep never ends on this clock, which moves only by sleeps.
  ASSERT_NEAR(static_cast<double>(sleptSince(host, sleeps)), 500.0 * ms, 25.0 * ms)
      << "the wait spins";

  host.stopAsked = true;
  const std::uint64_t asked = host.wall.now;
  EXPECT_THROW(waitClockSeconds(machine, 5), ProgramEnd);
  EXPECT_LE(host.wall.now - asked, 3 * ms) << "the hold was not ended by the stop";
}

}  // namespace
}  // namespace pluvaro
