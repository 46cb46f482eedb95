// Editing the form: what each key sequence leaves in the settings once Esc has saved them, and
// what the form shows meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "settings_fixture.hpp"

namespace pluvaro {
namespace {

// Drives editSettings with keys queued in advance and closed by Esc, then looks at the result. The
// table test gives each row a machine of its own and compares all seven settings with the base
// settings plus the row's change. The other tests go through the fixture's edit and read the
// form's cells, pixels or saved file after the screen has returned.
const KeyText up = keys::Up, down = keys::Down, enter = keys::Enter, back = keys::Backspace;

// A row whose change does nothing expects the base settings back, which is how a rejected entry is
// expressed.
struct EditCase {
  const char* name;
  std::vector<KeyText> keys;
  std::function<void(Settings&)> change;  // applied to the base settings: what the keys achieve
};

// The cursor opens on field 1, so repeat(down, 3) lands on field 4. n must not be negative: the
// cast would turn it into a huge size.
std::vector<KeyText> repeat(KeyText k, int n) {
  return std::vector<KeyText>(static_cast<std::size_t>(n), k);
}

// Lets a row put repeated cursor keys and a braced key list into its single keys vector, in the
// order given.
std::vector<KeyText> join(std::initializer_list<std::vector<KeyText>> parts) {
  std::vector<KeyText> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Rows rely on where the cursor is after each Enter: a rejected entry keeps the field and empties
// it, an accepted one moves on. In "mode bounds" 6 and 14 are refused in field 1, then 07 is taken
// as 7. Had an empty Enter moved the cursor in the second row, the 7 would have ended up in the
// field count instead of the mode.
const EditCase editCases[] = {
    {"two digits and Enter", {key('1'), key('3'), enter}, [](Settings& s) { s.screenMode = 13; }},
    {"empty mode rejected, cursor stays",
     {enter, key('7'), enter},
     [](Settings& s) { s.screenMode = 7; }},
    {"mode bounds",
     {key('6'), enter, key('1'), key('4'), enter, key('0'), key('7'), enter},
     [](Settings& s) { s.screenMode = 7; }},
    {"digit then letter reads the digit",
     {key('9'), key('x'), enter},
     [](Settings& s) { s.screenMode = 9; }},
    {"letter first reads 0", {key('x'), key('9'), enter}, [](Settings&) {}},
    {"third digit dropped",
     {key('1'), key('1'), key('3'), enter},
     [](Settings& s) { s.screenMode = 11; }},
    {"backspace replaces the second digit",
     {key('1'), key('2'), back, key('3'), enter},
     [](Settings& s) { s.screenMode = 13; }},
    {"backspace on the first position",
     {key('1'), back, back, key('8'), enter},
     [](Settings& s) { s.screenMode = 8; }},
    {"ignored keys",
     {key('1'), keys::F1, keys::Tab, keys::Left, keys::Right, key('0'), enter},
     [](Settings& s) { s.screenMode = 10; }},
    {"field count, empty rejected",
     {down, enter, key('2'), key('0'), enter},
     [](Settings& s) { s.fieldCount = 20; }},
    {"field count 21 rejected", {down, key('2'), key('1'), enter}, [](Settings&) {}},
    {"discarded entry does not come back",
     {down, key('1'), key('2'), down, up, key('3'), enter},
     [](Settings& s) { s.fieldCount = 3; }},
    {"maximum grain", join({repeat(down, 2), {enter, key('1'), key('0'), enter}}),
     [](Settings& s) { s.maxGrain = 10; }},
    {"maximum grain 0 rejected", join({repeat(down, 2), {key('0'), enter}}), [](Settings&) {}},
    {"empty delay accepted as 0, cursor moves on",
     join({repeat(down, 3), {enter, key('j'), enter}}),
     [](Settings& s) {
       // The j is typed without a down key, so it reaches the border flag only if the empty delay
       // was accepted and the cursor moved on.
       s.delayHundredths = 0;
       s.borderFlag = flag("j  ");
     }},
    {"delay .5", join({repeat(down, 3), {key('.'), key('5'), enter}}),
     [](Settings& s) { s.delayHundredths = 0.5f; }},
    {"delay 99", join({repeat(down, 3), {key('9'), key('9'), enter}}),
     [](Settings& s) { s.delayHundredths = 99; }},
    {"negative delay rejected", join({repeat(down, 3), {key('-'), key('1'), enter}}),
     [](Settings&) {}},
    {"border flag as typed", join({repeat(down, 4), {key('j'), enter}}),
     [](Settings& s) { s.borderFlag = flag("j  "); }},
    {"border flag: second character dropped", join({repeat(down, 4), {key('J'), key('n'), enter}}),
     [](Settings& s) { s.borderFlag = flag("J  "); }},
    {"border flag: other letter, nothing, space rejected",
     join({repeat(down, 4), {key('x'), enter, enter, back, enter}}), [](Settings&) {}},
    {"border colour, empty rejected", join({repeat(down, 5), {enter, key('1'), key('5'), enter}}),
     [](Settings& s) { s.borderColour = 15; }},
    {"border colour 16 rejected", join({repeat(down, 5), {key('1'), key('6'), enter}}),
     [](Settings&) {}},
    {"up from field 1 to the intro flag",
     {up, key('n'), enter},
     [](Settings& s) { s.introFlag = flag("n  "); }},
    {"accepting field 7 moves to field 1",
     {up, key('N'), enter, key('8'), enter},
     [](Settings& s) {
       s.introFlag = flag("N  ");
       // Field 7 is the last, so the 8 reaches the screen mode only if accepting the intro flag
       // wraps the cursor round.
       s.screenMode = 8;
     }},
    {"down from field 7 to field 1",
     {up, down, key('9'), enter},
     [](Settings& s) { s.screenMode = 9; }},
    {"all fields in turn",
     {key('8'), enter, key('4'), enter, key('7'), enter, key('3'), enter, key('J'), enter, key('2'),
      enter, key('n'), enter},
     [](Settings& s) { s = {8, 4, 7, 3, flag("J  "), 2, flag("n  ")}; }},
    {"typed cursor-control code reads as no number",
     {KeyText::character(29), key('7'), enter},
     [](Settings&) {}},
};

TEST_F(SettingsScreenTest, KeysLeaveTheAcceptedValuesInTheSavedSettings) {
  for (const EditCase& c : editCases) {
    // A new host and machine for each row keep keys, timer and screen of one case out of the next;
    // traps alone is shared.
    testing::TestHost caseHost;
    Machine m{caseHost};
    m.setTrapActions(&traps);
    m.trap.inForce = ErrorTrap::WriteDefaults;
    Configuration cfg;
    cfg.settings = baseSettings();
    GeneratorState g;
    // The screen takes the border colour from savedBorderColour when it opens, so the two must
    // agree here, or rows that leave field 6 alone would compare the wrong colour.
    g.savedBorderColour = cfg.settings.borderColour;
    std::int16_t s = 1;
    for (const KeyText& k : c.keys) caseHost.type(k);
    // Esc has to come last: it saves and ends the screen. Without it editSettings would run on
    // until the idle time-out is thrown as a TimerDelivery.
    caseHost.type(keys::Esc);
    editSettings(m, cfg, g, s);

    Settings expected = baseSettings();
    c.change(expected);
    const Settings& got = cfg.settings;
    // Comparing every setting, not just the one edited, also catches a key that landed in a
    // neighbouring field.
    EXPECT_EQ(got.screenMode, expected.screenMode) << c.name;
    EXPECT_EQ(got.fieldCount, expected.fieldCount) << c.name;
    EXPECT_EQ(got.maxGrain, expected.maxGrain) << c.name;
    EXPECT_EQ(got.delayHundredths, expected.delayHundredths) << c.name;
    EXPECT_EQ(got.borderFlag, expected.borderFlag) << c.name;
    EXPECT_EQ(got.borderColour, expected.borderColour) << c.name;
    EXPECT_EQ(got.introFlag, expected.introFlag) << c.name;
  }
  // The counter runs across all rows, so one check after the loop covers them.
  EXPECT_EQ(traps.failures, 0);
}

TEST_F(SettingsScreenTest, AnAcceptedValueReplacesTheOldOneAndTheCursorMovesOn) {
  edit({key('1'), key('3'), enter});
  // The old value in these cells was " 12 ", from the base settings.
  EXPECT_TRUE(shows(7, 35, " 13 ", 11));
  // Field 1 dim again, the marker on field 2.
  EXPECT_TRUE(shows(7, 31, " ..", 3));
  EXPECT_TRUE(testing::cellShows(screen(), 16, 8, 45, 26, 11));
  EXPECT_TRUE(shows(8, 46, "..", 11));
}

TEST_F(SettingsScreenTest, ShowsADelayOfAHalfAndAFlagUpperCased) {
  // Accepting the delay moves the cursor to field 5, so j needs no further down key.
  edit(join({repeat(down, 3), {key('.'), key('5'), enter, key('j'), enter}}));
  EXPECT_TRUE(shows(10, 50, " .5 ", 11));
  EXPECT_TRUE(shows(11, 24, "J  ", 11));
  const std::string file = savedFile();
  // Records are three characters followed by one gap byte, so record n, counted from 0, starts at
  // 4 * n: the delay at 12, the border flag at 16. The file keeps the lower-case j that the form
  // shows as J.
  EXPECT_EQ(file.substr(12, 3), " .5");
  EXPECT_EQ(file.substr(16, 3), "j  ");
}

TEST_F(SettingsScreenTest, AcceptingTheBorderColourRedrawsTheSwatch) {
  edit(join({repeat(down, 5), {key('9'), enter}}));
  EXPECT_TRUE(shows(12, 36, " 9 ", 11));
  // These two pixels are opposite corners of the swatch, which the base settings draw in colour 1.
  EXPECT_EQ(screen().pixel(315, 179), 9);
  EXPECT_EQ(screen().pixel(335, 187), 9);
}

TEST_F(SettingsScreenTest, TypedCharactersShowInTheFieldUntilItIsFull) {
  edit({key('1'), key('2'), key('3')});
  EXPECT_TRUE(shows(7, 32, "12", 11));
  // The entry fills columns 32 and 33, so a third digit would appear in column 34, the first blank
  // checked here.
  EXPECT_TRUE(shows(7, 34, "  12 ", 11));  // the third digit is not printed after them
}

TEST_F(SettingsScreenTest, BackspaceShowsTheDotAgain) {
  edit({key('1'), key('2'), back});
  EXPECT_TRUE(shows(7, 32, "1.", 11));
}

TEST_F(SettingsScreenTest, ARejectedEntryGetsTheBrightMarkerAndDotsBack) {
  // An entry starting with a letter reads as 0, below the lowest mode of 7, so the 9 after it does
  // not help.
  edit({key('x'), key('9'), enter});
  EXPECT_TRUE(testing::cellShows(screen(), 16, 7, 31, 26, 11));
  EXPECT_TRUE(shows(7, 32, "..", 11));
  EXPECT_TRUE(shows(7, 35, " 12 ", 11));
}

TEST_F(SettingsScreenTest, ACursorControlCodeIsTakenButDrawsNothing) {
  edit({KeyText::character(28), key('5')});
  // The code uses up the first position although its dot stays, which is why the 5 appears in the
  // second.
  EXPECT_TRUE(shows(7, 32, ".5", 11));
}

TEST_F(SettingsScreenTest, MovingAwayCoversAnUnconfirmedEntryWithDimDots) {
  edit({key('1'), key('2'), up});
  // The text starts at column 31, so it also checks that the marker there has been blanked.
  EXPECT_TRUE(shows(7, 31, " ..", 3));
  EXPECT_TRUE(testing::cellShows(screen(), 16, 13, 26, 26, 11));
  EXPECT_TRUE(shows(13, 27, ".", 11));
}

}  // namespace
}  // namespace pluvaro
