// The saver's command line, its window ids and the home of its settings.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <utility>

#include "platform/devices/saver/saver_options.hpp"
#include "platform/devices/saver/settings_home.hpp"
#include "platform/shared/pacing/pc_speed.hpp"
#include "support/sim_run.hpp"

namespace pluvaro {
namespace {

using Target = SaverOptions::Target;

// An id is taken only if the whole text is one number from 1 to 0x1FFFFFFF. X11 leaves the top
// three bits of a 32-bit id clear, so 0x20000000 is the first value too large. A sign, a space on
// either side or trailing letters refuse the text, and the twenty nines, which not even 64 bits
// hold, must be refused rather than wrap round to some valid id.
TEST(WindowIdTest, ReadsHexadecimalAndDecimalIdsAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> id;
  };
  // The first and third rows are the same window, since 6291468 is 0x60000C; either notation is
  // read without being told which.
  const Case cases[] = {
      {"0x60000C", 0x60000C},
      {"0X1a", 0x1A},
      {"6291468", 6291468},
      {"0x1FFFFFFF", 0x1FFFFFFF},
      {"0x20000000", {}},
      {"0", {}},
      {"0x0", {}},
      {"0x", {}},
      {"", {}},
      {"12abc", {}},
      {"-5", {}},
      {" 12", {}},
      {"0x12 ", {}},
      {"99999999999999999999", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseWindowId(c.text), c.id) << c.text;
}

// An id on the command line wins even where -window stands beside it; -window alone sets both the
// variable and -root aside; the variable comes next and -root last. One dash or two makes no
// difference. The expected id stays 0 wherever the target is not a given window.
TEST(SaverOptionsTest, TheOptionsWindowComesBeforeTheVariablesAndBothBeforeRoot) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* variable;
    Target target;
    std::uint32_t id;
  };
  const Case cases[] = {
      {{}, nullptr, Target::OwnWindow, 0},
      {{}, "", Target::OwnWindow, 0},
      {{"--root"}, nullptr, Target::Root, 0},
      {{"-root"}, nullptr, Target::Root, 0},
      {{"-root"}, "0x400001", Target::GivenWindow, 0x400001},
      {{}, "4194305", Target::GivenWindow, 4194305},
      {{"--window-id", "0x500002"}, "0x400001", Target::GivenWindow, 0x500002},
      {{"-window-id", "77", "-root"}, nullptr, Target::GivenWindow, 77},
      // A window of its own, as a user asks for it where a saver system left the variable set.
      {{"-window"}, "0x400001", Target::OwnWindow, 0},
      {{"--window", "-root"}, nullptr, Target::OwnWindow, 0},
      {{"-window", "-window-id", "0x500002"}, "0x400001", Target::GivenWindow, 0x500002},
  };
  for (const Case& c : cases) {
    const Result<SaverOptions> options = parseSaverOptions(c.arguments, c.variable);
    // ASSERT leaves the whole test on a refusal, so the checks below never reach into a result
    // that holds no options.
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(options->target, c.target);
    EXPECT_EQ(options->windowId, c.id);
  }
}

// The reasons are compared word for word. They repeat the option with the dashes it was typed
// with, and show control characters as visible escapes, so that the escape and newline bytes in a
// bad id don't reach the terminal raw. The last row shows that a malformed variable is an error of
// its own: --root beside it does not make the saver fall back to the root window.
TEST(SaverOptionsTest, RefusesUnknownOptionsMissingValuesAndBadIds) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* variable;
    const char* reason;
  };
  const Case cases[] = {
      {{"--fullscreen"}, nullptr, "unknown option \"--fullscreen\""},
      {{"---root"}, nullptr, "unknown option \"---root\""},
      {{"root"}, nullptr, "unknown option \"root\""},
      {{"--window-id"}, nullptr, "--window-id needs a value"},
      {{"--speed"}, nullptr, "--speed needs a value"},
      {{"-begin"}, nullptr, "-begin needs a value"},
      {{"--begin", "0"},
       nullptr,
       "not a picture to begin at: \"0\" (first, random or a picture number 1 to 5000)"},
      {{"--window-id", "window"}, nullptr, "not a window id: \"window\""},
      {{"--window-id", "\x1b[2J\n"}, nullptr, "not a window id: \"\\e[2J\\n\""},
      {{"--root"}, "0xZZ", "XSCREENSAVER_WINDOW is not a window id: \"0xZZ\""},
  };
  for (const Case& c : cases) {
    const Result<SaverOptions> options = parseSaverOptions(c.arguments, c.variable);
    EXPECT_FALSE(options);
    EXPECT_EQ(options.error(), c.reason);
  }
}

// The ladder doubles at each step and step 0 is speed 1, so "4" is two doublings up, step 2; 1/8
// is step -3 and 64 is step 6, with "fastest" above it at step 7. The speed 3 lies between two
// steps and is refused, not rounded.
TEST(SaverOptionsTest, ReadsTheSpeedAsStepsOfTheLadderAndTheHelpAndVersionRequests) {
  const Result<SaverOptions> options = parseSaverOptions({"-speed", "4", "--help"}, nullptr);
  ASSERT_TRUE(options) << options.error();
  EXPECT_EQ(options->speed, PcSpeed::atStep(2));
  EXPECT_TRUE(options->help);
  EXPECT_FALSE(options->version);
  for (const std::string_view version : {"--version", "-version"}) {
    const Result<SaverOptions> asked = parseSaverOptions({version}, nullptr);
    ASSERT_TRUE(asked) << asked.error();
    EXPECT_TRUE(asked->version && !asked->help) << version;
  }
  EXPECT_EQ(parseSaverOptions({"--speed", "3"}, nullptr).error(),
            "not a speed: \"3\" (1/8, 1/4, 1/2, 1, 2, ... 64, fastest)");
}

// pluvaro-saver.xml's menus, as xscreensaver's settings dialog reads them: each <select> with
// the arg-set of each <option>, empty for an option that passes nothing.
std::map<std::string, std::vector<std::string>> xscreensaverMenus() {
  const std::string xml =
      testing::readFileBytes(PLUVARO_SOURCE_DIR "/packaging/saver/pluvaro-saver.xml");
  // The raw string needs a delimiter of its own: the pattern contains a closing parenthesis
  // followed by a quote, which would end a plain raw literal early.
  const std::regex argSet(R"re(arg-set="([^"]*)")re");
  std::map<std::string, std::vector<std::string>> menus;
  const std::string selectTag = "<select id=\"";
  for (std::size_t at = xml.find(selectTag); at != std::string::npos;
       at = xml.find(selectTag, at + 1)) {
    const std::size_t idStart = at + selectTag.size();
    // The key is the text between the quotes of the id, so a select with the id "speed" fills
    // menus["speed"]. The reference stays valid while the options are added, as nothing else is
    // inserted into the map meanwhile.
    std::vector<std::string>& options =
        menus[xml.substr(idStart, xml.find('"', idStart) - idStart)];
    const std::size_t selectEnd = xml.find("</select>", at);
    // The end of this select bounds the search, which would otherwise run on into the options of
    // the next menu. When no option is left, find gives npos, the largest size_t, which is not
    // below selectEnd, and the loop ends.
    for (std::size_t option = xml.find("<option ", at); option < selectEnd;
         option = xml.find("<option ", option + 1)) {
      // Cutting the tag off at its closing bracket keeps the regex from finding the arg-set of a
      // later option for one that has none. It also has to be a named string, because the match
      // refers into it until str() copies the text out.
      const std::string tag = xml.substr(option, xml.find('>', option) - option);
      std::smatch found;
      options.push_back(std::regex_search(tag, found, argSet) ? found[1].str() : "");
    }
  }
  return menus;
}

// A saver begins at a picture drawn at random unless --begin (or -begin) says otherwise.
TEST(SaverOptionsTest, BeginsAtRandomUnlessTold) {
  // A default BeginChoice means the first picture, which is why "first" expects empty braces,
  // while the parser's own default is random. When --begin is given twice the later one counts.
  const struct {
    std::vector<std::string_view> arguments;
    BeginChoice begin;
  } cases[] = {
      {{"--root"}, {BeginChoice::Kind::Random, 0}},
      {{"--begin", "first"}, {}},
      {{"-begin", "17", "-root"}, {BeginChoice::Kind::Picture, 17}},
      {{"--begin", "first", "--begin", "random"}, {BeginChoice::Kind::Random, 0}},
  };
  for (const auto& c : cases) {
    const Result<SaverOptions> options = parseSaverOptions(c.arguments, nullptr);
    ASSERT_TRUE(options) << options.error();
    EXPECT_EQ(options->begin, c.begin) << ::testing::PrintToString(c.arguments);
  }
}

// xscreensaver's settings offer every speed of the ladder, each accepted, the default passing
// nothing, and both beginnings.
TEST(SaverOptionsTest, TheXscreensaverSettingsOfferEverySpeed) {
  // The map is not const because operator[] needs to be able to insert. A menu that isn't in the
  // XML comes back as an empty list and fails the comparisons below.
  std::map<std::string, std::vector<std::string>> menus = xscreensaverMenus();
  std::set<int> offered;
  for (const std::string& argSet : menus["speed"]) {
    if (argSet.empty()) {
      // The entry that passes nothing leaves the saver at its normal speed, which is step 0 of the
      // ladder.
      offered.insert(0);
      continue;
    }
    ASSERT_TRUE(argSet.starts_with("--speed ")) << argSet;
    // Eight characters are skipped, the length of "--speed " with its space, which the assertion
    // above has just confirmed to be there.
    const std::optional<PcSpeed> speed = PcSpeed::parse(argSet.substr(8));
    ASSERT_TRUE(speed) << argSet;
    offered.insert(speed->step());
  }
  EXPECT_EQ(offered, (std::set<int>{-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7}));
  // Where the pictures are shown from: the saver's own default (at random), or the first.
  EXPECT_EQ(menus["begin"], (std::vector<std::string>{"", "--begin first"}));
  const std::string xml =
      testing::readFileBytes(PLUVARO_SOURCE_DIR "/packaging/saver/pluvaro-saver.xml");
  // The dialog's command always carries --root. That does not keep the saver from a window named
  // by XSCREENSAVER_WINDOW, as the variable comes before -root.
  EXPECT_NE(xml.find(R"(<command arg="--root"/>)"), std::string::npos);
}

// Every setting is a menu whose first entry passes nothing (the dialog's default: the value of
// pluvaro.cfg) and whose others pass each value the saver takes, once: a slider passes nothing
// at its default position, so that value could not be chosen over pluvaro.cfg's.
TEST(SaverOptionsTest, TheXscreensaverSettingsOfferEveryValueOfEverySetting) {
  // The parser itself is the measure: the values on offer are gathered from the XML, those taken
  // by trying candidates on parseSaverOptions, and the two sets must be equal. A range changed on
  // one side only therefore fails here.
  std::map<std::string, std::vector<std::string>> menus = xscreensaverMenus();
  for (const char* setting :
       {"mode", "fields", "grain", "delay", "border", "border-colour", "intro"}) {
    SCOPED_TRACE(setting);
    const std::vector<std::string>& options = menus[setting];
    // This has to stop the test, since front() on an empty list is undefined.
    ASSERT_FALSE(options.empty()) << "no menu";
    EXPECT_EQ(options.front(), "");
    const std::string option = std::string("--") + setting;
    std::set<std::string> offered;
    for (std::size_t i = 1; i < options.size(); ++i) {
      ASSERT_TRUE(options[i].starts_with(option + " ")) << options[i];
      // insert reports false in its second member for a value already present, so a value listed
      // twice in a menu fails.
      EXPECT_TRUE(offered.insert(options[i].substr(option.size() + 1)).second) << options[i];
    }
    std::set<std::string> taken;
    for (std::string value : {"on", "off"}) {
      if (parseSaverOptions({option, value}, nullptr)) taken.insert(value);
    }
    // The numbers tried go one beyond 0 to 99, the widest of the ranges, at both ends, so a limit
    // that is off by one shows up. For a flag none of them should be taken, and for a number
    // neither "on" nor "off".
    for (int number = -1; number <= 100; ++number) {
      const std::string value = std::to_string(number);
      if (parseSaverOptions({option, value}, nullptr)) taken.insert(value);
    }
    EXPECT_EQ(offered, taken);
  }
}

// The settings dialog's options: each within the settings form's range, flags on or off (or the
// program's J and N), in the order given; anything else is refused with the range.
TEST(SaverOptionsTest, ReadsTheSettingsOptionsWithinTheirRanges) {
  const Result<SaverOptions> options =
      parseSaverOptions({"--mode", "7", "-fields", "20", "--grain", "1", "--delay", "99",
                         "--border", "on", "--border-colour", "15", "--intro", "N", "--mode", "13"},
                        nullptr);
  ASSERT_TRUE(options) << options.error();
  // The first value is the setting's number, 1 to 7, then comes its number and then its flag. A
  // numeric setting leaves the flag at 'N' and a flag leaves the number at 0. The repeated --mode
  // is kept as a second entry at the end, 7 first and 13 last, instead of replacing the earlier
  // one.
  EXPECT_EQ(options->settings, (std::vector<SettingOption>{{1, 7, 'N'},
                                                           {2, 20, 'N'},
                                                           {3, 1, 'N'},
                                                           {4, 99, 'N'},
                                                           {5, 0, 'J'},
                                                           {6, 15, 'N'},
                                                           {7, 0, 'N'},
                                                           {1, 13, 'N'}}));
  // Both flags take every spelling, the program's letters in either case.
  for (const auto& [text, flag] :
       {std::pair{"on", 'J'}, std::pair{"J", 'J'}, std::pair{"j", 'J'}, std::pair{"off", 'N'},
        std::pair{"N", 'N'}, std::pair{"n", 'N'}}) {
    const Result<SaverOptions> flags =
        parseSaverOptions({"--border", text, "-intro", text}, nullptr);
    ASSERT_TRUE(flags) << flags.error();
    EXPECT_EQ(flags->settings, (std::vector<SettingOption>{{5, 0, flag}, {7, 0, flag}})) << text;
  }
  struct Refusal {
    std::vector<std::string_view> arguments;
    std::string why;
  };
  // The type is spelled out in each entry because a range-for can't deduce one from bare braces.
  // Most rows lie just outside a range, such as mode 6 below 7 or border colour 16 above 15; "2.5"
  // shows that only whole numbers count.
  for (const Refusal& refusal : {
           Refusal{{"--mode", "6"}, "not a value of --mode: \"6\" (7 to 13)"},
           Refusal{{"--fields", "0"}, "not a value of --fields: \"0\" (1 to 20)"},
           Refusal{{"--grain", "2.5"}, "not a value of --grain: \"2.5\" (1 to 10)"},
           Refusal{{"--delay", ""}, "not a value of --delay: \"\" (0 to 99)"},
           Refusal{{"--border-colour", "16"}, "not a value of --border-colour: \"16\" (1 to 15)"},
           Refusal{{"--intro", "yes"}, "not a value of --intro: \"yes\" (on or off)"},
           Refusal{{"--border"}, "--border needs a value"},
       }) {
    EXPECT_EQ(parseSaverOptions(refusal.arguments, nullptr).error(), refusal.why);
  }
}

// Under XDG_CONFIG_HOME the directory is added directly, under HOME below .config. A relative
// XDG_CONFIG_HOME is ignored, as the XDG rules ask, and is not resolved against the working
// directory. An empty HOME counts as one that isn't set.
TEST(SettingsHomeTest, FollowsXdgConfigHomeWhenAbsoluteElseHome) {
  // Path and error are folded into one string, so that a success and a failure can be checked in
  // the same way.
  const auto homeOf = [](const char* xdgConfigHome, const char* home) {
    const Result<std::filesystem::path> found = settingsHome(xdgConfigHome, home);
    return found ? found->string() : found.error();
  };
  EXPECT_EQ(homeOf("/x/cfg", "/home/u"), "/x/cfg/pluvaro");
  EXPECT_EQ(homeOf("relative", "/home/u"), "/home/u/.config/pluvaro");
  EXPECT_EQ(homeOf("", "/home/u"), "/home/u/.config/pluvaro");
  EXPECT_EQ(homeOf(nullptr, "/home/u"), "/home/u/.config/pluvaro");
  EXPECT_EQ(homeOf(nullptr, nullptr), "no home directory for the settings (HOME is not set)");
  EXPECT_EQ(homeOf(nullptr, ""), "no home directory for the settings (HOME is not set)");
}

}  // namespace
}  // namespace pluvaro
