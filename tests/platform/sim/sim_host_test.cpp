// The simulated PC's time model: what happens at each advance of the virtual time, and in which
// order; its clock and display; and the values its scripts are written in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/shared/png/palette_png.hpp"
#include "platform/shared/session/script_values.hpp"
#include "platform/sim/sim_host.hpp"
#include "services/clock_units.hpp"
#include "services/machine.hpp"
#include "services/unwind.hpp"
#include "support/sim_run.hpp"

namespace pluvaro {
namespace {

// In microseconds, 43'200'000'000. A script that sets no start of day begins at noon, so the
// monotonic clock then reads this plus the virtual time.
constexpr std::uint64_t noon = 12 * (3600 * microsPerSecond);

// The cast goes through an unsigned byte, so a char above 127 would not turn negative where char
// is signed.
KeyText key(char c) {
  return KeyText::character(static_cast<std::uint8_t>(c));
}

// A simulated PC built from `script`, with the Machine the logic would run on.
struct SimPc {
  // The script is taken by value, so a test may change its own copy and build a second PC from it.
  // The Machine works on this very host: each call that spends time moves host->nowNanos().
  explicit SimPc(SimScript script)
      : host(std::make_unique<SimHost>(std::move(script))),
        machine(std::make_unique<Machine>(*host)) {}
  // Declared before the machine, which uses it: members are built in this order and destroyed in
  // the reverse, so the host outlives the machine.
  std::unique_ptr<SimHost> host;
  std::unique_ptr<Machine> machine;
};

TEST(SimHostTest, ScriptedKeysArriveByTimeAtTheAdvanceThatReachesThem) {
  // No cost is set, so each advance lasts the default 1 ms.
  SimScript script;
  // Listed out of order; the two at 2.5 ms keep their listed order.
  script.events.keys = {
      {2'500'000, key('b')}, {1'000'000, key('a')}, {2'500'000, key('c')}, {0, keys::F1}};
  SimPc pc(script);
  Machine& m = *pc.machine;

  EXPECT_EQ(pc.host->nowNanos(), 0u);
  EXPECT_EQ(m.pollKey(), keys::F1);  // t = 1 ms: the keys of 0 and 1 ms have arrived
  EXPECT_EQ(pc.host->nowNanos(), 1'000'000u);
  // The advance comes first and queues both keys, then the poll takes the older one, F1; 'a' is
  // left.
  EXPECT_EQ(m.keys.size(), 1u);
  // 'b' and 'c', due at 2.5 ms, enter the queue at the second reading, behind 'a'. Keys arrive at
  // any advance, not just at a poll's.
  EXPECT_EQ(m.clockSeconds(), m.clockSeconds());  // t = 2, 3 ms: readings spend time too
  EXPECT_EQ(pc.host->nowNanos(), 3'000'000u);
  EXPECT_EQ(m.pollKey(), key('a'));
  EXPECT_EQ(m.pollKey(), key('b'));
  EXPECT_EQ(m.pollKey(), key('c'));
  EXPECT_TRUE(m.pollKey().empty());
  // Four more polls after 3 ms, the one that found no key included: an empty poll costs as much as
  // the others.
  EXPECT_EQ(pc.host->nowNanos(), 7'000'000u);
}

TEST(SimHostTest, TheTimeOfDayWrapsAtMidnightAndTheMonotonicClockDoesNot) {
  SimScript script;
  script.startOfDayMicros = 86'399'999'500ULL;  // half a millisecond before midnight
  // Two advances of 250 us cover the 500 us left of the day, so the second ends exactly on
  // midnight.
  script.costNanos = 250'000;
  SimPc pc(script);
  // Asking the host itself spends no time; the two readings after the polls show the same moment
  // on both clocks.
  EXPECT_EQ(pc.host->timeOfDayMicros(), 86'399'999'500ULL);
  (void)pc.machine->pollKey();
  (void)pc.machine->pollKey();
  EXPECT_EQ(pc.host->timeOfDayMicros(), 0u);
  EXPECT_EQ(pc.host->monotonicMicros(), 86'400'000'000ULL);
  EXPECT_EQ(pc.machine->clockSeconds(), 0.0f);
  // The clockSeconds() call above made an advance of its own, hence 250 us into the new day.
  EXPECT_EQ(pc.host->timeOfDayMicros(), 250u);
}

TEST(SimHostTest, ACostChangeAppliesFromTheFirstAdvanceMadeAtOrAfterItsMoment) {
  SimScript script;
  // At 2 ms the cost becomes 62.5 us; a change between advances (at 2.1 ms) waits for the
  // advance that starts after it; two at one moment: the last wins.
  script.events.costChanges = {{2'100'000, 15'625}, {2'000'000, 1'000'000}, {2'000'000, 62'500}};
  SimPc pc(script);
  Machine& m = *pc.machine;
  (void)m.pollKey();
  (void)m.pollKey();
  // Two advances of 1 ms. The changes due at 2 ms leave the advance that ends there alone and
  // count for the next one.
  EXPECT_EQ(pc.host->nowNanos(), 2'000'000u);
  (void)m.pollKey();
  // The advance began at 2 ms exactly, which is enough for the change: 2'000'000 + 62'500. Had the
  // first listed change of that moment won, this would be 3'000'000.
  EXPECT_EQ(pc.host->nowNanos(), 2'062'500u);
  (void)m.pollKey();
  (void)m.pollKey();
  // The advance from 2.0625 ms still cost 62.5 us; the one from 2.125 ms is the first after 2.1.
  EXPECT_EQ(pc.host->nowNanos(), 2'140'625u);
  EXPECT_EQ(pc.host->monotonicMicros(), noon + 2'140u);  // the clocks show whole microseconds
}

TEST(SimHostTest, AJumpMovesTheClockAtTheStepBoundaryAfterItsMomentBeforeTheTimerCheck) {
  SimScript script;
  // At 3 ms the clock is to leap by 400 ms, over the moment of the key below (300 ms) but short of
  // the timer event armed for 1 s.
  script.events.jumps = {{3'000'000, 400'000'000}};
  script.events.keys = {{300'000'000, key('x')}};
  SimPc pc(script);
  Machine& m = *pc.machine;
  ASSERT_EQ(m.armTimerEvent(1, TimerAction::PeriodicRestart), ErrorCode::None);
  for (int poll = 1; poll <= 3; ++poll) {
    (void)m.pollKey();
    // The third poll is left without its step boundary, so that the time can be read before the
    // jump is made.
    if (poll < 3) m.checkEvents();
  }
  EXPECT_EQ(pc.host->nowNanos(), 3'000'000u);  // the boundary after the third poll jumps
  m.checkEvents();
  // 3 ms + 400 ms. The event is not due yet, so checkEvents() returns instead of throwing.
  EXPECT_EQ(pc.host->nowNanos(), 403'000'000u);
  // The key due within the jump arrives at the next advance; the jump is made once.
  EXPECT_EQ(m.pollKey(), key('x'));
  // Another boundary past the jump's moment adds nothing: the time stays at the 404 ms the poll
  // reached, where a repeated jump would give 804 ms.
  m.checkEvents();
  EXPECT_EQ(pc.host->nowNanos(), 404'000'000u);
  // A jump past the event's moment delivers it at the boundary of the jump itself.
  SimScript late;
  // From 1 ms to 2'001 ms, past the event armed for 1 s.
  late.events.jumps = {{1'000'000, 2'000'000'000}};
  SimPc jumped(late);
  ASSERT_EQ(jumped.machine->armTimerEvent(1, TimerAction::PeriodicRestart), ErrorCode::None);
  (void)jumped.machine->pollKey();
  // One call both jumps and delivers. If the timer were checked before the jump, the event would
  // still lie ahead and nothing would be thrown.
  EXPECT_THROW(jumped.machine->checkEvents(), TimerDelivery);
  EXPECT_EQ(jumped.host->nowNanos(), 2'001'000'000u);
}

// Takes a picture every `intervalNanos` from 0 and notes the moments at which they are taken.
class RegularTaker final : public ScreenTaker {
 public:
  explicit RegularTaker(std::uint64_t intervalNanos) : interval_(intervalNanos) {}
  // Picture n is due at n * interval, counted by those already taken, so each capture moves the
  // next due time on. The host must ask again after every capture to catch up within one advance.
  std::uint64_t nextDueNanos() const override { return takenAt.size() * interval_; }
  // Notes the time the advance reached, not the moment the picture was due.
  void capture(const Screen&, std::uint64_t nowNanos) override { takenAt.push_back(nowNanos); }

  std::vector<std::uint64_t> takenAt;

 private:
  std::uint64_t interval_;
};

// A film whose frames fall closer together than one advance (0.1 ms apart, polls of 1 ms): each
// advance takes every frame it reached, so that none is lost.
TEST(SimHostTest, AnAdvanceTakesEveryPictureDueByItsTime) {
  // Declared before the host, which is given its address, so that it is destroyed after it.
  RegularTaker taker(100'000);
  SimHost host(SimScript{}, &taker);
  Machine m(host);
  (void)m.pollKey();
  (void)m.clockSeconds();
  // Both ends count: 0, 0.1 and so on to 1.0 ms make 11 pictures, as one due exactly at the time
  // reached is taken. The second advance therefore starts at 1.1 ms and has 10.
  std::vector<std::uint64_t> expected(11, 1'000'000);  // those of 0 to 1 ms
  expected.insert(expected.end(), 10, 2'000'000);      // 1.1 to 2 ms
  EXPECT_EQ(taker.takenAt, expected);
}

TEST(SimHostTest, TheDisplayShowsEveryModeUnlessGraphicsAreRefused) {
  SimScript script;
  SimPc shows(script);
  // The first PC holds its own copy of the script, so this affects the second alone.
  script.graphics = false;
  SimPc refuses(script);
  for (std::int16_t mode = 7; mode <= 13; ++mode) {
    EXPECT_EQ(shows.machine->screen.setScreenMode(mode), ErrorCode::None) << mode;
    EXPECT_EQ(refuses.machine->screen.setScreenMode(mode), ErrorCode::IllegalFunctionCall) << mode;
  }
  // Text mode needs no graphics and still works, so the refusals above come from the modes and not
  // from a display that takes nothing.
  EXPECT_EQ(refuses.machine->screen.setScreenMode(0), ErrorCode::None);
}

// The virtual time of the first advance at which an event armed with `ticks` at `armedAt`
// (virtual) has fallen due, for a run starting at noon with the default cost.
std::uint64_t dueAdvance(std::uint64_t armedAt, std::uint64_t ticks) {
  // Whole timer ticks since midnight, at 1'193'182 / 65'536 ticks a second. The division drops the
  // part of a tick already gone: noon and 1'000 us give tick 786'521.
  const std::uint64_t armedTick = (noon + armedAt) * 1'193'182 / 65'536'000'000ULL;
  // The first whole microsecond at which the tick count reaches the target; adding the divisor
  // less one rounds up. For 91 ticks more, tick 786'612 begins 4'979'653 us after noon.
  const std::uint64_t dueMicros = ((armedTick + ticks) * 65'536'000'000ULL + 1'193'181) / 1'193'182;
  // Rounded up again to a whole millisecond, since with the default cost advances end only there:
  // 4'979'653 becomes 4'980'000.
  return (dueMicros - noon + 999) / 1000 * 1000;
}

TEST(SimHostTest, APollThatMakesTheEventDueHasTakenItsKeyAClockReadingHasNot) {
  // The poll before arming brings the time to 1'000 us, and an event armed for 5 s waits 91 ticks.
  const std::uint64_t due = dueAdvance(1000, 91);
  for (bool byPoll : {true, false}) {
    SimScript script;
    // The key is due at the very advance that makes the event due, so one advance brings both.
    script.events.keys = {{due * 1000, key('x')}};
    SimPc pc(script);
    Machine& m = *pc.machine;
    (void)m.pollKey();
    ASSERT_EQ(m.armTimerEvent(5, TimerAction::PeriodicRestart), ErrorCode::None);
    // Declared outside the try block, so that the key of the last poll can still be looked at
    // after the throw.
    KeyText taken;
    try {
      for (;;) {
        if (byPoll) {
          taken = m.pollKey();
        } else {
          (void)m.clockSeconds();
        }
        // The way out of the loop: the throw at the due advance skips the assertion below, which
        // thus holds for the earlier rounds, where no key may have come.
        m.checkEvents();
        ASSERT_TRUE(taken.empty());
      }
    } catch (const TimerDelivery&) {
    }
    EXPECT_EQ(pc.host->nowNanos(), due * 1000);
    EXPECT_EQ(taken, byPoll ? key('x') : KeyText{});
    // The poll took the key before the event was delivered; after a clock reading it still waits
    // in the queue for the next poll.
    EXPECT_EQ(m.keys.size(), byPoll ? 0u : 1u);
  }
}

class SimShotTest : public ::testing::Test {
 protected:
  // GoogleTest builds the fixture anew for each test, so each has a folder of its own.
  testing::TempDir dir;
};

TEST_F(SimShotTest, AtTheStopTimeKeysArriveAndShotsAreWrittenBeforeTheRunStops) {
  SimScript script;
  // The fifth advance reaches the stop time. The second key and the second shot are due 1 ns
  // later, too late for it.
  script.stopNanos = 5'000'000;
  script.events.keys = {{5'000'000, key('k')}, {5'000'001, key('l')}};
  script.shots = {{5'000'000, dir / "at-stop.png"}, {5'000'001, dir / "after-stop.png"}};
  SimPc pc(script);
  Machine& m = *pc.machine;
  for (int poll = 1; poll <= 4; ++poll) EXPECT_TRUE(m.pollKey().empty()) << poll;
  try {
    (void)m.pollKey();
    FAIL() << "the run did not stop";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_EQ(end.report, "");
  }
  EXPECT_EQ(pc.host->nowNanos(), 5'000'000u);
  // 'k' arrived, but the stop was thrown out of the advance, before the poll could take it from
  // the queue.
  EXPECT_EQ(m.keys.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(dir / "at-stop.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "after-stop.png"));
}

TEST_F(SimShotTest, AShotShowsTheScreenAsItStands) {
  SimScript script;
  // The first poll ends at 1 ms and takes the shot due at 0; the clock reading ends at 2 ms and
  // takes the other. What is drawn between the two calls shows in the second alone.
  script.shots = {{0, dir / "start.png"}, {2'000'000, dir / "drawn.png"}};
  SimPc pc(script);
  Machine& m = *pc.machine;
  (void)m.pollKey();  // the first shot: the blank text screen of a fresh PC
  ASSERT_EQ(m.screen.setScreenMode(13), ErrorCode::None);
  // A line whose ends are the same lights a single pixel.
  ASSERT_EQ(m.screen.drawLine(10, 20, 10, 20, 4), ErrorCode::None);
  (void)m.clockSeconds();
  ASSERT_EQ(m.screen.drawLine(11, 20, 11, 20, 4), ErrorCode::None);  // after the shot

  const Result<PalettePicture> start = readPalettePng(dir / "start.png");
  ASSERT_TRUE(start.ok()) << start.error();
  EXPECT_EQ(start->width, 640);
  EXPECT_EQ(start->height, 400);
  for (std::uint8_t index : start->indices) ASSERT_EQ(index, 0);

  const Result<PalettePicture> drawn = readPalettePng(dir / "drawn.png");
  ASSERT_TRUE(drawn.ok()) << drawn.error();
  EXPECT_EQ(drawn->width, 320);
  EXPECT_EQ(drawn->height, 200);
  EXPECT_EQ(drawn->pixel(10, 20), 4);
  EXPECT_EQ(drawn->pixel(11, 20), 0);
  EXPECT_EQ(drawn->pixel(9, 20), 0);
}

TEST_F(SimShotTest, AShotThatCannotBeWrittenEndsTheRunWithAReport) {
  SimScript script;
  // The folder "missing" is never made, so the file cannot be created.
  script.shots = {{1'000'000, dir / "missing" / "shot.png"}};
  SimPc pc(script);
  try {
    (void)pc.machine->pollKey();
    FAIL() << "the failed shot went unnoticed";
  } catch (const ProgramEnd& end) {
    // A failed shot ends the run by the same exception as a planned stop; the status and the
    // report tell them apart.
    EXPECT_EQ(end.exitStatus, 1);
    EXPECT_NE(end.report.find("shot.png"), std::string::npos) << end.report;
  }
}

TEST(ScriptValuesTest, SecondsAreDecimalAndExactToTheNanosecond) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> nanos;
  };
  // Digits may be missing on one side of the point but not on both. Signs, exponents, spaces and
  // commas are refused, as are a tenth decimal and anything above 1'000'000'000 s, whose 10^18 ns
  // still fit in 64 bits.
  for (const Case& c : {Case{"0", 0},
                        Case{"1.5", 1'500'000'000},
                        Case{"0.000001", 1'000},
                        Case{"0.000000001", 1},
                        Case{"12.000015625", 12'000'015'625},
                        Case{".25", 250'000'000},
                        Case{"7.", 7'000'000'000},
                        Case{"299.874", 299'874'000'000},
                        Case{"0010", 10'000'000'000},
                        Case{"1000000000", 1'000'000'000'000'000'000},
                        Case{"", std::nullopt},
                        Case{".", std::nullopt},
                        Case{"-1", std::nullopt},
                        Case{"+1", std::nullopt},
                        Case{"1e3", std::nullopt},
                        Case{" 1", std::nullopt},
                        Case{"1,5", std::nullopt},
                        Case{"1.2.3", std::nullopt},
                        Case{"0.0000000001", std::nullopt},
                        Case{"1000000000.5", std::nullopt},
                        Case{"1000000001", std::nullopt},
                        Case{"99999999999999999999999", std::nullopt}}) {
    EXPECT_EQ(parseScriptSeconds(c.text), c.nanos) << '"' << c.text << '"';
    if (c.nanos) {
      // The value must survive the round trip, not the spelling: "0010" and "7." are read but need
      // not be written that way.
      EXPECT_EQ(parseScriptSeconds(scriptSecondsText(*c.nanos)), c.nanos);
    }
  }
  EXPECT_EQ(scriptSecondsText(12'000'015'625), "12.000015625");
  EXPECT_EQ(scriptSecondsText(60'000'000'000), "60");
}

TEST(ScriptValuesTest, CostsAreDecimalMicrosecondsExactToTheNanosecond) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> nanos;
  };
  // Stricter than seconds: the point needs digits on both sides and at most three follow it. The
  // range is 0.001 us to one day; a cost of zero would leave the virtual time standing.
  for (const Case& c :
       {Case{"1000", 1'000'000}, Case{"62.5", 62'500}, Case{"15.625", 15'625}, Case{"0.001", 1},
        Case{"86400000000", 86'400'000'000'000}, Case{"0", std::nullopt},
        Case{"0.000", std::nullopt}, Case{"0.0001", std::nullopt},
        Case{"86400000000.001", std::nullopt}, Case{".5", std::nullopt}, Case{"5.", std::nullopt},
        Case{"-1", std::nullopt}, Case{"", std::nullopt}}) {
    EXPECT_EQ(parseScriptCost(c.text), c.nanos) << '"' << c.text << '"';
    if (c.nanos) {
      // The accepted texts above are already in the written form, so here the spelling itself must
      // come back.
      EXPECT_EQ(scriptCostText(*c.nanos), c.text);
    }
  }
}

TEST(ScriptValuesTest, TimesOfDayAreHoursMinutesSecondsAndHundredths) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> micros;
  };
  // The hour may have one digit, minutes and seconds need two. A fraction has one or two digits:
  // ".5" is 500'000 us and ".05" is 50'000 us.
  for (const Case& c :
       {Case{"12:00:00", noon}, Case{"23:59:59.99", 86'399'990'000}, Case{"00:00:00", 0},
        Case{"7:05:09.5", 25'509'500'000}, Case{"07:05:09.05", 25'509'050'000},
        Case{"24:00:00", std::nullopt}, Case{"12:60:00", std::nullopt},
        Case{"12:00:60", std::nullopt}, Case{"12:00", std::nullopt}, Case{"12:0:00", std::nullopt},
        Case{"12:00:0", std::nullopt}, Case{"12:00:00.", std::nullopt},
        Case{"12:00:00.123", std::nullopt}, Case{"123:00:00", std::nullopt},
        Case{"12:00:00:00", std::nullopt}, Case{"", std::nullopt}, Case{"ab:cd:ef", std::nullopt},
        Case{"-1:00:00", std::nullopt}}) {
    EXPECT_EQ(parseTimeOfDay(c.text), c.micros) << '"' << c.text << '"';
  }
}

TEST(ScriptValuesTest, KeyNamesGiveTheirKeyTexts) {
  struct Case {
    const char* name;
    std::optional<KeyText> key;
  };
  // Names of keys ignore case, single characters keep it. "#N" is a character by its code, 1 to
  // 255, and "#0:N" an extended key, 0 to 255; a lone "#" is the character itself.
  for (const Case& c : {Case{"F1", keys::F1},
                        Case{"F10", keys::F10},
                        Case{"F12", keys::F12},
                        Case{"Esc", keys::Esc},
                        Case{"esc", keys::Esc},
                        Case{"Enter", keys::Enter},
                        Case{"Backspace", keys::Backspace},
                        Case{"Tab", keys::Tab},
                        Case{"Up", keys::Up},
                        Case{"Down", keys::Down},
                        Case{"Left", keys::Left},
                        Case{"Right", keys::Right},
                        Case{"Home", keys::Home},
                        Case{"End", keys::End},
                        Case{"PgUp", keys::PgUp},
                        Case{"PgDn", keys::PgDn},
                        Case{"Ins", keys::Ins},
                        Case{"Del", keys::Del},
                        Case{"Space", key(' ')},
                        Case{"J", key('J')},
                        Case{"j", key('j')},
                        Case{"=", key('=')},
                        Case{"~", key('~')},
                        Case{" ", key(' ')},
                        Case{"F13", std::nullopt},
                        Case{"", std::nullopt},
                        Case{"\x7f", std::nullopt},
                        Case{"\t", std::nullopt},
                        Case{"\xc3\xa9", std::nullopt},
                        Case{"Escape", std::nullopt},
                        Case{"#130", KeyText::character(130)},
                        Case{"#1", KeyText::character(1)},
                        Case{"#0:15", KeyText::extended(15)},
                        Case{"#0:0", KeyText::extended(0)},
                        Case{"#", key('#')},
                        Case{"#0", std::nullopt},
                        Case{"#256", std::nullopt},
                        Case{"#0:256", std::nullopt},
                        Case{"#0:", std::nullopt},
                        Case{"#x", std::nullopt}}) {
    EXPECT_EQ(keyNamed(c.name), c.key) << '"' << c.name << '"';
  }
  // Every key text has a name that reads back as itself.
  for (int code = 1; code < 256; ++code) {
    // The codes start at 1 because "#0" names no character; extended code 0 is in the table above.
    const KeyText character = KeyText::character(static_cast<std::uint8_t>(code));
    const KeyText extended = KeyText::extended(static_cast<std::uint8_t>(code));
    EXPECT_EQ(keyNamed(keyName(character)), character) << code;
    EXPECT_EQ(keyNamed(keyName(extended)), extended) << code;
  }
  EXPECT_EQ(keyName(keys::F1), "F1");
  // A blank is read from " " as well, but is written as the word.
  EXPECT_EQ(keyName(key(' ')), "Space");
  EXPECT_EQ(keyName(key('J')), "J");
  EXPECT_EQ(keyName(keys::Enter), "Enter");
  // A code beyond ASCII has no character name, so the number form is written.
  EXPECT_EQ(keyName(KeyText::character(130)), "#130");
}

}  // namespace
}  // namespace pluvaro
