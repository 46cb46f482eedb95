#include "scenario.hpp"

#include <array>
#include <cstdio>
#include <string_view>

#include "shown_bytes.hpp"
#include "support/config_bytes.hpp"

namespace pluvaro::testing {
namespace {

// splitmix64: the same numbers from the same seed on every machine and library.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int between(int low, int high) {
    return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool chance(int percent) { return between(0, 99) < percent; }
  template <class Item, std::size_t n>
  const Item& pick(const std::array<Item, n>& items) {
    return items[static_cast<std::size_t>(between(0, static_cast<int>(n) - 1))];
  }
  char byte() { return static_cast<char>(between(0, 255)); }

 private:
  std::uint64_t state_;
};

// Milliseconds as a pluvaro-sim time.
std::string seconds(long millis) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld.%03ld", millis / 1000, millis % 1000);
  return text;
}

std::string number(int value) {
  return " " + std::to_string(value);
}

std::string validConfig(Dice& dice) {
  constexpr std::array<const char*, 4> flags{"J", "N", "j", "n"};
  const std::string delay = dice.chance(70)   ? " 0"
                            : dice.chance(20) ? " .5"
                                              : number(dice.between(1, 99));
  return configFile(number(dice.between(7, 13)), number(dice.between(1, 20)),
                    number(dice.between(1, 10)), delay, dice.pick(flags),
                    number(dice.between(1, 15)), dice.pick(flags));
}

// What a user of a text editor might leave in a record: numbers out of range or too large to
// read, fractions, type marks, other bases, letters, blanks and zero bytes.
constexpr std::array<std::string_view, 26> oddRecords{
    "-5 ", " 99", "0  ", "327", "9E9", "&HF",
    "1.5", "2.5", "1% ", ".5%", "   ", std::string_view("\0\0\0", 3),
    "abc", "x  ", "jxy", "J!!", " 7J", "&O7",
    "1D2", "-0 ", "+3 ", "1e9", "&H8", "20 ",
    " 21", "-32"};

std::string handEditedConfig(Dice& dice) {
  std::string bytes = validConfig(dice);
  for (int edits = dice.between(1, 3); edits > 0; --edits) {
    const auto record = 4 * static_cast<std::size_t>(dice.between(0, 6));
    switch (dice.between(0, 3)) {
      case 0:
      case 1:
        bytes.replace(record, 3, dice.pick(oddRecords));
        break;
      case 2:
        for (std::size_t i = 0; i < 3; ++i) bytes[record + i] = dice.byte();
        break;
      default:  // the gap bytes, which the program never reads or writes
        for (std::size_t gap = 3; gap < bytes.size(); gap += 4) bytes[gap] = dice.byte();
        break;
    }
  }
  if (dice.chance(25)) {  // a short file, down to an empty one
    bytes.resize(static_cast<std::size_t>(dice.between(0, static_cast<int>(bytes.size()) - 1)));
  } else if (dice.chance(25)) {  // a tail after the seven records
    for (int tail = dice.between(1, 20); tail > 0; --tail) bytes += dice.byte();
  }
  return bytes;
}

// Keys of the settings form and of everything else a hand on the keyboard may hit.
constexpr std::array<std::string_view, 36> keyNames{
    "F1",  "Enter", "Enter", "Enter", "Backspace", "Up",   "Down", "Left", "Right",
    "Tab", "F2",    "F5",    "F10",   "F12",       "Home", "End",  "PgUp", "PgDn",
    "Ins", "Del",   "Space", "0",     "1",         "3",    "5",    "7",    "9",
    "j",   "J",     "n",     "N",     "x",         ".",    "-",    "&",    "E"};
constexpr std::array<std::string_view, 14> typedTexts{"13", "7",  "20", "10", "99", ".5", "9x",
                                                      "&7", "-1", "1e", "j",  "N",  "x",  "12"};

class ScriptWriter {
 public:
  ScriptWriter(Scenario& scenario, Dice& dice) : scenario_(scenario), dice_(dice) {}

  void key(long millis, std::string_view name) {
    add("--key", seconds(millis) + "=" + std::string(name));
    if (name == "Esc") scenario_.typesEsc = true;
  }
  void anyKey(long millis) {
    if (dice_.chance(20)) {
      add("--type", seconds(millis) + "=" + std::string(dice_.pick(typedTexts)));
    } else {
      key(millis, dice_.pick(keyNames));
    }
  }

 private:
  void add(const char* option, std::string value) {
    scenario_.arguments.push_back(option);
    scenario_.arguments.push_back(std::move(value));
  }

  Scenario& scenario_;
  Dice& dice_;
};

std::string startTime(Dice& dice) {
  // Mostly in the 25 seconds before midnight, where the clock's restart shows.
  long hundredths = dice.chance(60) ? 8'640'000L - dice.between(1, 2500)
                                    : static_cast<long>(dice.next() % 8'640'000ULL);
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld.%02ld", hundredths / 360'000,
                hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
  return text;
}

}  // namespace

Scenario randomScenario(std::uint64_t seed) {
  Dice dice(seed);
  Scenario scenario;
  const int kind = dice.between(0, 99);
  if (kind < 15) {
    scenario.config.reset();
  } else if (kind < 50) {
    scenario.config = validConfig(dice);
  } else {
    scenario.config = handEditedConfig(dice);
  }

  constexpr std::array<const char*, 4> costs{"2000", "5000", "10000", "20000"};
  scenario.arguments = {"--cost-us", dice.pick(costs)};
  if (dice.chance(70)) {
    scenario.arguments.push_back("--start");
    scenario.arguments.push_back(startTime(dice));
  }
  // Mostly short; a quarter of the runs outlast the settings form's 300-second time-out.
  const long untilMillis = dice.chance(75) ? dice.between(5, 200) * 1000L + dice.between(0, 999)
                                           : dice.between(300, 700) * 1000L;
  scenario.until = seconds(untilMillis);

  ScriptWriter script(scenario, dice);
  // Visits to the settings form: F1, some editing, and mostly Esc to save.
  for (int visits = dice.between(0, 3); visits > 0; --visits) {
    long at = dice.between(0, static_cast<int>(untilMillis * 8 / 10));
    script.key(at, "F1");
    for (int keys = dice.between(0, 10); keys > 0; --keys) {
      at += dice.chance(20) ? 0 : dice.between(10, 3000);
      script.anyKey(at);
    }
    if (dice.chance(65)) script.key(at + dice.between(10, 2000), "Esc");
  }
  for (int keys = dice.between(0, 12); keys > 0; --keys) {
    script.anyKey(dice.between(0, static_cast<int>(untilMillis)));
  }
  // Esc late in the run, which ends it when the pictures are running.
  if (dice.chance(35)) {
    script.key(dice.between(static_cast<int>(untilMillis * 7 / 10), static_cast<int>(untilMillis)),
               "Esc");
  }
  scenario.arguments.push_back("--until");
  scenario.arguments.push_back(scenario.until);

  scenario.summary = "seed " + std::to_string(seed) + ", pluvaro.cfg " +
                     (scenario.config ? shownBytes(*scenario.config) : "missing") + ": pluvaro-sim";
  for (const std::string& argument : scenario.arguments) scenario.summary += " " + argument;
  return scenario;
}

}  // namespace pluvaro::testing
