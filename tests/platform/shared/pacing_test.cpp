// The emulated PC's pacing against an injected wall clock: the emulated time that key polls and
// clock readings cost, the sleeps at frame boundaries, the dropped debt, the speed ladder, and the
// paced host's schedule of input and presentation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/shared/pacing/emulated_pc.hpp"
#include "platform/shared/pacing/paced_host.hpp"
#include "platform/shared/pacing/presentation.hpp"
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
      EXPECT_EQ(pc.nowNanos(), boundary * (chargesPerFrame * cost));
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

// A device over the fake clock that records what the paced host asked of it. Each pump hands
// over what `next` holds, after `onPump` (called with the pump's number) has added to it.
class RecordingDevice final : public HostDevice {
 public:
  RecordingDevice(FakeWallClock& wall, bool keyboard) : keyboard(keyboard), wall_(wall) {}

  DeviceFacts facts() const override { return {.framePeriodNanos = frame, .keyboard = keyboard}; }
  DeviceInput pump() override {
    ++pumps;
    if (onPump) onPump(pumps, next);
    return std::exchange(next, {});
  }
  bool visible() const override { return shown; }
  bool present(const Screen&, const Frame& frame) override {
    presentedAt.push_back(wall_.now);
    blinkLitAt.push_back(frame.blinkLit);
    wholeAt.push_back(frame.whole);
    return false;
  }
  bool showStatus(const HostStatus& status) override {
    statuses.push_back(status.line + (status.message.empty() ? "" : " [" + status.message + "]"));
    return false;
  }
  std::uint64_t minimumIntervalNanos(const Screen&) const override { return minimumInterval; }
  void toggleFullScreen() override { ++fullScreenToggles; }

  bool keyboard;
  bool shown = true;
  std::uint64_t minimumInterval = 0;
  DeviceInput next;
  std::function<void(int, DeviceInput&)> onPump;
  int pumps = 0;
  int fullScreenToggles = 0;
  std::vector<std::uint64_t> presentedAt;
  std::vector<bool> blinkLitAt, wholeAt;
  std::vector<std::string> statuses;

 private:
  FakeWallClock& wall_;
};

// Keeps the recipes asked for, as they are.
class RecordingKeeper final : public PictureKeeper {
 public:
  std::string keepPicture(const Screen&) override { return "saved the picture"; }
  std::string keepRecipe(const Screen&, const SessionRecipe& recipe) override {
    recipes.push_back(recipe);
    return "saved the recipe";
  }
  std::vector<SessionRecipe> recipes;
};

// A paced host on the recording device, the fake clock and the recording keeper.
struct Rig {
  explicit Rig(bool keyboard = true) : device(wall, keyboard) {}
  std::uint64_t nowNanos() const { return host.emulatedPc().nowNanos(); }

  FakeWallClock wall;
  RecordingDevice device;
  RecordingKeeper keeper;
  PacedHost host{device, wall, &keeper};
};

TEST(PacedHost, TheClockIsTheStartTimePlusTheEmulatedTime) {
  Rig rig;
  Machine machine(rig.host);
  // The start is taken in whole hundredths: 12:00:00.003456 starts at 12:00:00.
  EXPECT_EQ(rig.host.timeOfDayMicros(), 12ULL * 3600 * 1'000'000);
  for (int i = 0; i < 250; ++i) (void)machine.pollKey();
  EXPECT_EQ(rig.host.timeOfDayMicros(), 12ULL * 3600 * 1'000'000 + 250'000);
  EXPECT_FLOAT_EQ(machine.clockSeconds(), 43200.2f);  // the 251st reading, at 12:00:00.251
}

// One pass of the logic: a key poll and the step-boundary check.
KeyText pass(Machine& machine) {
  const KeyText key = machine.pollKey();
  machine.checkEvents();
  return key;
}

// Passes until the device has been pumped `pumps` times in all.
void passToPump(Rig& rig, Machine& machine, int pumps) {
  while (rig.device.pumps < pumps) (void)pass(machine);
}

TEST(PacedHost, ServesInputAndFramesAtFrameBoundariesAndPresentsOnlyChanges) {
  Rig rig;
  const RecordingDevice& device = rig.device;
  Machine machine(rig.host);
  (void)pass(machine);  // the first boundary: input pumped, the first frame presented
  EXPECT_EQ(device.pumps, 1);
  EXPECT_EQ(device.presentedAt.size(), 1u);
  // 16 polls make the next frame boundary; nothing changed on the screen, so nothing shows.
  for (int i = 0; i < 16; ++i) (void)pass(machine);
  EXPECT_EQ(device.pumps, 2);
  EXPECT_EQ(device.presentedAt.size(), 1u);
  // A key typed at a boundary is polled by the next pass; a change of the screen is presented.
  rig.device.next.keys.push_back(keys::F1);
  ASSERT_EQ(machine.screen.setScreenMode(12), ErrorCode::None);
  KeyText polled;
  for (int i = 0; i < 20 && polled.empty(); ++i) polled = pass(machine);
  EXPECT_EQ(polled, keys::F1);
  EXPECT_EQ(device.presentedAt.size(), 2u);
  // Frames are a frame period of wall time apart, kept so by the pacing's sleeps.
  EXPECT_GE(device.presentedAt[1] - device.presentedAt[0], frame * 3 / 4);
}

// The host keys are carried out by the paced host, whatever the device: the speed changes at once
// and is told for two seconds, the picture and its recipe go to the keeper, and full screen
// goes back to the device with a redraw.
TEST(PacedHost, CarriesOutTheHostKeysAndTellsWhatTheyDidForTwoSeconds) {
  Rig rig;
  Machine machine(rig.host);
  ASSERT_EQ(rig.device.statuses, std::vector<std::string>{"Pluvaro \u2014 1 pass/ms"});
  (void)pass(machine);
  rig.device.next.commands = {HostCommand::Faster};
  passToPump(rig, machine, 2);
  EXPECT_EQ(rig.host.speed(), PcSpeed::atStep(1));
  EXPECT_EQ(rig.device.statuses.back(), "Pluvaro \u2014 2 pass/ms [2 pass/ms]");
  const std::uint64_t before = rig.host.timeOfDayMicros();
  (void)machine.pollKey();
  EXPECT_EQ(rig.host.timeOfDayMicros() - before, 500u);

  rig.device.next.commands = {HostCommand::KeepPicture};
  passToPump(rig, machine, 3);
  EXPECT_EQ(rig.device.statuses.back(), "Pluvaro \u2014 saved the picture [saved the picture]");
  const std::size_t told = rig.device.statuses.size();
  const std::uint64_t toldAt = rig.wall.now;
  while (rig.wall.now < toldAt + StatusLine::messageNanos - 50 * ms) (void)pass(machine);
  EXPECT_EQ(rig.device.statuses.size(), told) << "the message still shows";
  while (rig.wall.now < toldAt + StatusLine::messageNanos + 50 * ms) (void)pass(machine);
  EXPECT_EQ(rig.device.statuses.back(), "Pluvaro \u2014 2 pass/ms");

  const std::size_t presented = rig.device.presentedAt.size();
  rig.device.next.commands = {HostCommand::ToggleFullScreen, HostCommand::KeepRecipe};
  passToPump(rig, machine, rig.device.pumps + 1);
  EXPECT_EQ(rig.device.fullScreenToggles, 1);
  EXPECT_EQ(rig.device.presentedAt.size(), presented + 1) << "full screen draws the screen again";
  EXPECT_EQ(rig.keeper.recipes.size(), 1u);
}

// What the device reports and what it is: a redraw or resize presents the unchanged screen
// whole, an invisible device is not presented to and is presented to again once seen, a device's
// minimum interval holds frames back, and a gone device or a stop request ends the program.
TEST(PacedHost, FollowsTheDevicesReportAndFacts) {
  Rig rig;
  Machine machine(rig.host);
  RecordingDevice& device = rig.device;
  passToPump(rig, machine, 2);
  ASSERT_EQ(device.wholeAt, std::vector<bool>{true});
  device.next.resized = true;
  passToPump(rig, machine, 3);
  EXPECT_EQ(device.wholeAt, (std::vector<bool>{true, true}));

  // Unseen, then seen again: the unchanged screen is presented again.
  device.shown = false;
  passToPump(rig, machine, 5);
  EXPECT_EQ(device.presentedAt.size(), 2u);
  device.shown = true;
  passToPump(rig, machine, 6);
  EXPECT_EQ(device.presentedAt.size(), 3u);
  EXPECT_EQ(device.wholeAt.back(), false);

  device.minimumInterval = 100 * ms;
  ASSERT_EQ(machine.screen.setScreenMode(13), ErrorCode::None);
  const std::uint64_t last = device.presentedAt.back();
  passToPump(rig, machine, 14);
  ASSERT_EQ(device.presentedAt.size(), 4u);
  EXPECT_GE(device.presentedAt.back() - last, 100 * ms);

  device.next.gone = true;
  EXPECT_THROW(passToPump(rig, machine, 15), ProgramEnd);
  rig.wall.stop = true;
  EXPECT_THROW(passToPump(rig, machine, 16), ProgramEnd);
}

// Where nobody types (a screen saver), the host types a Space once the screen has stood still
// for three seconds, and never again.
TEST(PacedHost, TypesTheStillScreensKeyOnlyWhereNobodyTypes) {
  for (const bool keyboard : {true, false}) {
    Rig rig(keyboard);
    Machine machine(rig.host);
    std::vector<KeyText> polled;
    for (int i = 0; i < 8000; ++i) {  // eight seconds of polls, the screen left as it is
      if (const KeyText key = pass(machine); !key.empty()) polled.push_back(key);
    }
    EXPECT_EQ(polled,
              keyboard ? std::vector<KeyText>{} : std::vector<KeyText>{KeyText::character(' ')})
        << keyboard;
  }
}

// The decision to present, as a table: what was presented, what stands now, and whether a
// frame goes out.
TEST(Presentation, EachCaseGivesWhetherAFrameIsDue) {
  const PresentationFacts shown{.screenVersion = 7,
                                .presentedVersion = 7,
                                .presentedBefore = true,
                                .nowNanos = 100 * ms,
                                .lastPresentedNanos = 80 * ms,
                                .minimumIntervalNanos = 12 * ms};
  const auto with = [&](auto change) {
    PresentationFacts facts = shown;
    change(facts);
    return facts;
  };
  struct Case {
    const char* name;
    PresentationFacts facts;
    bool due;
  };
  const std::vector<Case> cases{
      {"nothing changed", shown, false},
      {"the screen changed", with([](auto& f) { f.screenVersion = 8; }), true},
      {"a redraw was asked", with([](auto& f) { f.redrawAsked = true; }), true},
      {"the blink turned", with([](auto& f) { f.blinkPhaseChanged = true; }), true},
      {"changed but unseen", with([](auto& f) { f.screenVersion = 8, f.visible = false; }), false},
      {"changed within the interval",
       with([](auto& f) { f.screenVersion = 8, f.nowNanos = 91 * ms; }), false},
      {"changed at the interval's end",
       with([](auto& f) { f.screenVersion = 8, f.nowNanos = 92 * ms; }), true},
      {"the first frame, however soon", with([](auto& f) {
         f.screenVersion = 8, f.presentedBefore = false, f.lastPresentedNanos = f.nowNanos;
       }),
       true},
  };
  for (const Case& c : cases) EXPECT_EQ(presentationDue(c.facts), c.due) << c.name;
  // Three quarters of a frame at a set speed, a whole one at the fastest step, or the device's.
  EXPECT_EQ(minimumPresentInterval(16 * ms, false, 0), 12 * ms);
  EXPECT_EQ(minimumPresentInterval(16 * ms, true, 0), 16 * ms);
  EXPECT_EQ(minimumPresentInterval(16 * ms, false, 100 * ms), 100 * ms);
}

}  // namespace
}  // namespace pluvaro

namespace pluvaro {
namespace {

// Mode 10's colour 2 blinks as the EGA's did: lit and dark by turns for 16 frames of 60 Hz each
// (266.7 ms), presented even when nothing else on the screen changes.
TEST(PacedHost, ModeTensBlinkingColourTurnsEverySixteenSixtiethsOfASecond) {
  Rig rig;
  const RecordingDevice& device = rig.device;
  Machine machine(rig.host);
  ASSERT_EQ(machine.screen.setScreenMode(10), ErrorCode::None);
  for (int i = 0; i < 2000; ++i) (void)pass(machine);  // two seconds, the screen left as it is
  std::vector<std::uint64_t> turns;  // wall times at which the phase shown changed
  for (std::size_t i = 1; i < device.blinkLitAt.size(); ++i) {
    if (device.blinkLitAt[i] != device.blinkLitAt[i - 1]) turns.push_back(device.presentedAt[i]);
  }
  ASSERT_GE(turns.size(), 6u);
  for (std::size_t i = 1; i < turns.size(); ++i) {
    // Each phase lasts 266.7 ms, give or take the frame at which its end is presented.
    EXPECT_NEAR(static_cast<double>(turns[i] - turns[i - 1]), 266.7 * ms, 17.0 * ms) << i;
  }
  // Between the turns nothing was presented: the picture did not change.
  EXPECT_EQ(device.presentedAt.size(), turns.size() + 1);
}

}  // namespace
}  // namespace pluvaro

namespace pluvaro {
namespace {

// Polls keys (each followed by the step-boundary check, as the logic does) until `pumps` frame
// boundaries have been served; the keys polled, with the emulated moment of their poll.
std::vector<TimedKey> runToPump(Rig& rig, Machine& machine, int pumps) {
  std::vector<TimedKey> polled;
  while (rig.device.pumps < pumps) {
    const KeyText key = machine.pollKey();
    if (!key.empty()) polled.push_back({rig.nowNanos(), key});
    machine.checkEvents();
  }
  return polled;
}

// A key typed at a frame boundary is stamped with the moment of the poll that receives it: the
// next one, which first pays the cost in force after the pump, speed keys of the same pump
// included.
TEST(SessionRecord, KeysAreStampedWithTheMomentOfThePollThatReceivesThem) {
  Rig rig;
  Machine machine(rig.host);
  rig.device.onPump = [](int pump, DeviceInput& input) {
    if (pump == 3) input.keys = {keys::F1};
    if (pump == 5) {
      // 2 pass/ms: the poll that receives 'a' and 'b' costs half a millisecond.
      input.keys = {KeyText::character('a'), KeyText::character('b')};
      input.commands = {HostCommand::Faster};
    }
    if (pump == 6) input.commands = {HostCommand::KeepRecipe};
    // A key typed before the recipe is taken in the same pump comes after its picture.
    if (pump == 7) {
      input.keys = {KeyText::character('z')};
      input.commands = {HostCommand::KeepRecipe};
    }
  };
  const std::vector<TimedKey> polled = runToPump(rig, machine, 6);
  ASSERT_EQ(rig.keeper.recipes.size(), 1u);
  const SessionRecipe recipe = rig.keeper.recipes[0];
  const SessionRecord& record = recipe.record;
  ASSERT_EQ(polled.size(), 3u);
  // F1 arrived alone: it is polled at its stamp. 'a' and 'b' both arrive at the first poll after
  // their pump, half a millisecond after the boundary; 'b' is taken by the poll after that.
  const std::uint64_t fifthBoundary = polled[1].atNanos - 500'000;
  EXPECT_EQ(record.events().keys, (std::vector<TimedKey>{polled[0],
                                                         {polled[1].atNanos, polled[1].key},
                                                         {polled[1].atNanos, polled[2].key}}));
  EXPECT_EQ(polled[2].atNanos, polled[1].atNanos + 500'000);
  EXPECT_EQ(record.events().costChanges, (std::vector<CostChange>{{fifthBoundary, 500'000}}));
  EXPECT_EQ(record.startCostNanos(), defaultCostNanos);
  EXPECT_EQ(record.startOfDayMicros(), 12ULL * 3600 * 1'000'000);
  EXPECT_TRUE(record.events().jumps.empty());
  EXPECT_TRUE(record.complete());
  // The screen of the sixth boundary is that after its poll; the replay stops at the next.
  EXPECT_EQ(recipe.untilNanos, recipe.shotAtNanos + 500'000);
  EXPECT_EQ(recipe.shotAtNanos, rig.nowNanos());
  EXPECT_TRUE(recipe.graphics);
  runToPump(rig, machine, 7);
  ASSERT_EQ(rig.keeper.recipes.size(), 2u);
  const SessionRecipe& later = rig.keeper.recipes[1];
  EXPECT_EQ(later.record.events().keys.back(),
            (TimedKey{later.untilNanos, KeyText::character('z')}));
}

// A machine that fell more than 250 ms behind has its clock moved forward at the frame boundary,
// before the timer check there; the jump is recorded at the moment of the poll before it, and a
// key typed at that boundary is stamped after the jump.
TEST(SessionRecord, AJumpIsRecordedAtTheMomentOfThePollBeforeItsBoundary) {
  Rig rig;
  Machine machine(rig.host);
  std::uint64_t boundary = 0, afterJump = 0;
  rig.device.onPump = [&](int pump, DeviceInput& input) {
    if (pump == 3) rig.wall.now += 400 * ms;  // the machine stalls (suspended, say)
    if (pump == 4) {
      afterJump = rig.nowNanos();
      input.keys = {keys::Esc};
    }
    if (pump == 5) input.commands = {HostCommand::KeepRecipe};
  };
  runToPump(rig, machine, 3);
  boundary = rig.nowNanos();
  ASSERT_EQ(machine.armTimerEvent(1, TimerAction::PeriodicRestart), ErrorCode::None);
  bool delivered = false;
  try {
    while (rig.device.pumps < 5) {
      (void)machine.pollKey();
      machine.checkEvents();
    }
  } catch (const TimerDelivery&) {
    delivered = true;
  }
  EXPECT_FALSE(delivered) << "400 ms is not a second";
  ASSERT_EQ(rig.keeper.recipes.size(), 1u);
  const SessionRecord& record = rig.keeper.recipes[0].record;
  ASSERT_EQ(record.events().jumps.size(), 1u);
  const ClockJump jump = record.events().jumps[0];
  EXPECT_EQ(jump.atNanos, boundary + frame);
  EXPECT_EQ(jump.atNanos + jump.byNanos, afterJump);
  EXPECT_GT(jump.byNanos, EmulatedPc::debtCapNanos);
  EXPECT_LE(jump.byNanos, 400 * ms);
  ASSERT_EQ(record.events().keys.size(), 1u);
  EXPECT_EQ(record.events().keys[0].atNanos, afterJump + defaultCostNanos);
}

// The fastest step has no emulated clock: the record keeps its stretch as one change of cost, the
// average duration of its charges on the wall clock, and the moment from which it is approximate.
TEST(SessionRecord, TheFastestStepIsRecordedAtTheAverageCostOfItsCharges) {
  Rig rig;
  Machine machine(rig.host);
  std::uint64_t enteredAt = 0, leftAt = 0;
  int charges = 0;
  rig.device.onPump = [&](int pump, DeviceInput& input) {
    if (pump == 3) {
      input.commands.assign(7, HostCommand::Faster);
      enteredAt = rig.nowNanos();
    }
    if (pump > 3) rig.wall.now += 2 * ms;  // the machine's charges take wall time
    if (pump == 8) {
      input.commands = {HostCommand::Slower, HostCommand::KeepRecipe};  // 64 pass/ms
      leftAt = rig.nowNanos();
    }
  };
  while (rig.device.pumps < 8) {
    (void)machine.pollKey();
    machine.checkEvents();
    if (rig.device.pumps >= 3 && rig.device.pumps < 8) ++charges;
  }
  ASSERT_EQ(rig.keeper.recipes.size(), 1u);
  const SessionRecord& record = rig.keeper.recipes[0].record;
  EXPECT_EQ(record.fastestFromNanos(), enteredAt);
  ASSERT_EQ(record.events().costChanges.size(), 2u);
  const double average = static_cast<double>(leftAt - enteredAt) / charges;
  EXPECT_EQ(record.events().costChanges[0].atNanos, enteredAt);
  EXPECT_NEAR(static_cast<double>(record.events().costChanges[0].costNanos), average, 1.0);
  EXPECT_EQ(record.events().costChanges[1], (CostChange{leftAt, 15'625}));
}

// A speed key beyond an end of the ladder (slower at an eighth, faster at the fastest step)
// changes nothing: the record, and so the recipe and the replay link, gain no change of speed.
TEST(SessionRecord, ASpeedKeyBeyondAnEndOfTheLadderIsNoChange) {
  const struct {
    int startStep;
    HostCommand beyond;
    std::size_t changes;  // recorded: the fastest step entered at pump 3, or none
  } cases[] = {{PcSpeed::slowestStep, HostCommand::Slower, 0},
               {PcSpeed::fastestStep - 1, HostCommand::Faster, 1}};
  for (const auto& c : cases) {
    Rig rig;
    rig.host.startAt(PcSpeed::atStep(c.startStep));
    Machine machine(rig.host);
    std::uint64_t enteredAt = 0;
    rig.device.onPump = [&](int pump, DeviceInput& input) {
      if (pump == 3 && c.changes == 1) {
        input.commands = {HostCommand::Faster};
        enteredAt = rig.nowNanos();
      }
      if (pump > 3) rig.wall.now += 2 * ms;  // the fastest step's charges take wall time
      if (pump == 6) input.commands = {c.beyond};
      if (pump == 8) input.commands = {HostCommand::KeepRecipe};
    };
    runToPump(rig, machine, 8);
    ASSERT_EQ(rig.keeper.recipes.size(), 1u);
    const SessionRecord& record = rig.keeper.recipes[0].record;
    EXPECT_EQ(record.events().costChanges.size(), c.changes) << c.startStep;
    if (c.changes == 1) {
      EXPECT_EQ(record.fastestFromNanos(), enteredAt);
    }
    EXPECT_EQ(rig.host.speed(),
              PcSpeed::atStep(c.changes == 1 ? PcSpeed::fastestStep : c.startStep));
  }
}

TEST(SessionRecord, IsBoundedAndTheFastestStepIsSettledAtItsAverageCost) {
  SessionRecord record;
  record.start(0, defaultCostNanos);
  record.addCostChange({1'000, 0});  // the fastest step
  record.addKey(keys::F1);
  record.stampKeys(2'000);
  record.settleFastest(1'000 + 3'000'000, 1'000'000);  // a million charges in 3 ms
  EXPECT_EQ(record.events().costChanges, (std::vector<CostChange>{{1'000, 3}}));
  EXPECT_EQ(record.fastestFromNanos(), 1'000u);
  // Changes at one moment leave the last.
  record.addCostChange({5'000, 500'000});
  record.addCostChange({5'000, 250'000});
  EXPECT_EQ(record.events().costChanges.back(), (CostChange{5'000, 250'000}));
  EXPECT_EQ(record.events().costChanges.size(), 2u);
  while (record.complete()) record.addJump({10'000, 300 * ms});
  EXPECT_EQ(record.events().jumps.size() + record.events().keys.size() +
                record.events().costChanges.size(),
            0u);
  record.addKey(keys::Esc);
  EXPECT_TRUE(record.events().keys.empty());
}

}  // namespace
}  // namespace pluvaro

namespace pluvaro {
namespace {

// The fastest step, after a while of drawing at full speed: ten key polls per microsecond of
// wall time, each changing the screen, which tunes the frame boundaries to thousands of charges
// apart. Returns the frames presented meanwhile.
std::size_t drawAtFullSpeed(Rig& rig, Machine& machine, std::uint64_t wallNanos) {
  rig.device.next.commands.assign(PcSpeed::fastestStep, HostCommand::Faster);
  while (!rig.host.speed().fastest()) (void)pass(machine);
  EXPECT_EQ(machine.screen.setScreenMode(12), ErrorCode::None);
  const std::size_t presented = rig.device.presentedAt.size();
  const std::uint64_t end = rig.wall.now + wallNanos;
  for (int pass = 0; rig.wall.now < end; ++pass) {
    (void)machine.pollKey();
    machine.checkEvents();
    (void)machine.screen.drawLine(static_cast<std::int16_t>(pass % 640), 10,
                                  static_cast<std::int16_t>(pass % 640), 10,
                                  static_cast<std::int16_t>(pass % 15 + 1));
    if (pass % 10 == 9) rig.wall.now += 1'000;
  }
  return rig.device.presentedAt.size() - presented;
}

std::uint64_t sleptSince(const Rig& rig, std::size_t firstSleep) {
  std::uint64_t slept = 0;
  for (std::size_t i = firstSleep; i < rig.wall.sleeps.size(); ++i) slept += rig.wall.sleeps[i];
  return slept;
}

// However fast the drawing, the fastest step presents at most one frame per frame period.
TEST(FastestStep, PresentsAtMostOneFramePerFramePeriod) {
  Rig rig;
  Machine machine(rig.host);
  const std::size_t presented = drawAtFullSpeed(rig, machine, 320 * ms);
  EXPECT_LE(presented, 320 / 16 + 1);
  EXPECT_GE(presented, 15u);
}

// A waiting loop charges once a pass, thousands of times fewer than the drawing did; each pass
// sleeps about a millisecond (waiting costs no CPU) and ends the frame, so that the host still
// answers at once: a key typed in the settings form, which waits for keys once its preview is
// done, is received by the next pass, and a stop during the hold ends the program.
TEST(FastestStep, AWaitSleepsAndTheHostAnswersAtEveryPass) {
  Rig rig;
  Machine machine(rig.host);
  drawAtFullSpeed(rig, machine, 50 * ms);
  const int pumps = rig.device.pumps;
  const std::size_t sleeps = rig.wall.sleeps.size();
  rig.device.next.keys.push_back(keys::F1);
  int keyAtPass = 0;
  for (int pass = 1; pass <= 500; ++pass) {
    if (machine.pollKey() == keys::F1) keyAtPass = pass;
    machine.checkEvents();
    machine.idle();
  }
  EXPECT_GE(keyAtPass, 1);
  EXPECT_LE(keyAtPass, 3);
  EXPECT_GE(rig.device.pumps - pumps, 450) << "the host was not served while waiting";
  // Asserted: a wait that does not sleep never ends on this clock, which moves only by sleeps.
  ASSERT_NEAR(static_cast<double>(sleptSince(rig, sleeps)), 500.0 * ms, 25.0 * ms)
      << "the wait spins";

  rig.wall.stop = true;
  const std::uint64_t asked = rig.wall.now;
  EXPECT_THROW(waitClockSeconds(machine, 5), ProgramEnd);
  EXPECT_LE(rig.wall.now - asked, 3 * ms) << "the hold was not ended by the stop";
}

}  // namespace
}  // namespace pluvaro
