// What the Windows settings dialog shows for a settings file, what its OK takes, and what it
// saves: the settings form's values and nothing else, and a check box left alone keeps its flag.
#include "platform/devices/windows/settings_dialog_model.hpp"

#include <gtest/gtest.h>

#include <string>

#include "config/settings_file_bytes.hpp"
#include "support/config_bytes.hpp"

namespace pluvaro::testing {
namespace {

// Builds the string from a pointer and a length, so the blanks that pad a flag stay in it and a
// comparison sees all of them.
std::string text(const FlagText& flag) {
  return {flag.data(), flag.size()};
}

TEST(SettingsDialogModel, TheModesAreNamedAndAModeOutsideThemIsShownFirst) {
  const std::vector<ModeChoice> expected = {
      {"7", "7: 320 \u00D7 200, 16 kleuren"},    {"8", "8: 640 \u00D7 200, 16 kleuren"},
      {"9", "9: 640 \u00D7 350, 16 kleuren"},    {"10", "10: 640 \u00D7 350, monochroom"},
      {"11", "11: 640 \u00D7 480, 2 kleuren"},   {"12", "12: 640 \u00D7 480, 16 kleuren"},
      {"13", "13: 320 \u00D7 200, 256 kleuren"},
  };
  // A held mode that is in the list adds no entry, so the seven choices come back unchanged and in
  // order.
  EXPECT_EQ(modeChoices("12"), expected);
  // A held value outside 7 to 13 gets an entry of its own in front, which makes eight. Without it
  // the dialog would have no entry for what the file holds.
  const std::vector<ModeChoice> withHeld = modeChoices("0");
  ASSERT_EQ(withHeld.size(), 8u);
  EXPECT_EQ(withHeld[0], (ModeChoice{"0", "0: geen schermmodus van Pluvaro"}));
}

TEST(SettingsDialogModel, TheLabelsCarryTheFormsRanges) {
  // The argument is the number a Refusal carries for the same field: 2 for the pixel fields, 4 for
  // the delay, 6 for the border colour. In a Windows label the "&" marks the access key.
  EXPECT_EQ(fieldLabel(2), "&Hoeveelheid pixelvelden [1 tmt 20]:");
  EXPECT_EQ(fieldLabel(4), "&Vertraging in seconden/100 [0 tmt 99]:");
  EXPECT_EQ(fieldLabel(6), "&Kleur border [1 tmt 15]:");
}

// The fields shown for a file, and the notice for values the settings form does not take.
TEST(SettingsDialogModel, AFileOpensShowingWhatItHolds) {
  struct Case {
    const char* what;
    // No file and an empty file are different inputs: nullopt opens with the defaults and no
    // notice, while "" reads as zeros and cleared flags and is reported.
    std::optional<std::string> file;
    // The order differs from configFile's. The file has the border flag before the border colour,
    // but DialogFields has its five texts first and then the two check boxes, border before intro.
    // So "j", " 15", "n" in the file becomes "15", true, false here.
    DialogFields fields;
    std::string notice;
  };
  // The fields show even what OK would refuse, and the notice lists those values. The empty file's
  // notice leaves out the delay, because 0 is within its range of 0 to 99. The delay " .5" is
  // shown as "0.5", and 1.5 is reported although it lies in the range: with the blank that the
  // file puts before a number it needs four characters, and there are three.
  const Case cases[] = {
      {"no file: the defaults", std::nullopt, {"12", "1", "2", "0", "1", false, true}, ""},
      {"the form's values",
       configFile(" 13", " 20", " 10", " .5", "j", " 15", "n"),
       {"13", "20", "10", "0.5", "15", true, false},
       ""},
      {"an empty file",
       "",
       {"0", "0", "0", "0", "0", false, false},
       "pluvaro.cfg bevat wat het instellingenscherm niet aanneemt: schermmodus 0, hoeveelheid "
       "pixelvelden 0, maximale korrelgrootte 0, border leeg, kleur border 0 en intro scherm "
       "leeg. Kies andere waarden voor OK."},
      {"numbers beyond the ranges, a number too large to hold, a flag of another letter",
       configFile(" 14", " 21", "9E9", "100", "X", " 16", "J"),
       {"14", "21", "9E9", "100", "16", false, true},
       "pluvaro.cfg bevat wat het instellingenscherm niet aanneemt: schermmodus 14, hoeveelheid "
       "pixelvelden 21, maximale korrelgrootte 9E9, vertraging 100, border \"X\" en kleur border "
       "16. Kies andere waarden voor OK."},
      {"a delay that the file cannot hold again",
       configFile(" 12", " 1", " 2", "1.5", "N", " 1", "J"),
       {"12", "1", "2", "1.5", "1", false, true},
       "pluvaro.cfg bevat wat het instellingenscherm niet aanneemt: vertraging 1.5. Kies andere "
       "waarden voor OK."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DialogOpening opening = openDialogOn(c.file);
    EXPECT_EQ(opening.fields, c.fields);
    EXPECT_EQ(opening.notice, c.notice);
  }
}

TEST(SettingsDialogModel, OkRefusesWhatTheFormRefusesAndNamesIt) {
  // These are the values a dialog without a file opens with, all acceptable. Each case replaces
  // one of them, so a refusal can only come from that field.
  const DialogFields good{"12", "1", "2", "0", "1", false, true};
  struct Case {
    // A pointer to a text member lets one loop overwrite a different field in each case. Its type
    // fits the five texts and not the two check boxes.
    std::string DialogFields::*field;
    std::string typed;
    Refusal refusal;
  };
  // The messages fall into groups. Text that is no number is quoted, the empty text included; a
  // number that is not whole, such as 2.5 for the grain, is named as such; and a number out of
  // range is given with its bounds. The delay 0.25 is in range but would need " .25", four
  // characters where the file has three.
  const Case cases[] = {
      {&DialogFields::screenMode, "6", {1, "Schermmodus: kies 7 tot en met 13 (niet 6)."}},
      {&DialogFields::fieldCount,
       "0",
       {2, "Hoeveelheid pixelvelden: kies 1 tot en met 20 (niet 0)."}},
      {&DialogFields::fieldCount, "", {2, "Hoeveelheid pixelvelden: \"\" is geen getal."}},
      {&DialogFields::maxGrain,
       "11",
       {3, "Maximale korrelgrootte: kies 1 tot en met 10 (niet 11)."}},
      {&DialogFields::maxGrain, "2.5", {3, "Maximale korrelgrootte: 2.5 is geen heel getal."}},
      {&DialogFields::maxGrain, "9x", {3, "Maximale korrelgrootte: \"9x\" is geen getal."}},
      {&DialogFields::delay, "-1", {4, "Vertraging: kies 0 tot en met 99 (niet -1)."}},
      {&DialogFields::delay,
       "0.25",
       {4,
        "Vertraging: 0.25 past niet in de drie tekens van pluvaro.cfg; kies een heel getal, of "
        "tienden onder de 1."}},
      {&DialogFields::borderColour, "16", {6, "Kleur border: kies 1 tot en met 15 (niet 16)."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogFields fields = good;
    // Member access binds tighter than .*, so this reads as fields.*(c.field).
    fields.*c.field = c.typed;
    const auto accepted = acceptFields(fields, openDialogOn(std::nullopt).held);
    // This must stop the test on failure, as std::get throws when the variant holds the other
    // type.
    ASSERT_TRUE(std::holds_alternative<Refusal>(accepted));
    EXPECT_EQ(std::get<Refusal>(accepted), c.refusal);
  }
}

// OK's settings saved over a file give the bytes that the form's Esc leaves for the same values:
// the numbers as typed, a flag the user set as "J" or "N", one left alone as the file had it.
TEST(SettingsDialogModel, OkSavesTheFormsBytes) {
  struct Case {
    const char* what;
    std::optional<std::string> file;
    DialogFields fields;
    std::string saved;
  };
  // Both flags show as checked boxes, yet neither is the plain "J" that a newly set box is saved
  // as. Only text kept from opening the file can bring "j" and "Jxy" back.
  const std::string unusual = configFile(" 9", " 5", " 1", " 0", "j", " 3", "Jxy");
  // A typed number is rewritten for the file: "0,5" with a comma becomes " .5", and " 07" and "05
  // " become " 7" and " 5". In the case of the switched flag both boxes go from checked to
  // cleared, so "j" and "Jxy" each give way to "N".
  const Case cases[] = {
      {"every value changed, on no file",
       std::nullopt,
       {"13", "5", "3", "0,5", "4", true, false},
       configFile(" 13", " 5", " 3", " .5", "J", " 4", "N")},
      {"the bounds",
       std::nullopt,
       {"7", "20", "10", "99", "15", false, true},
       configFile(" 7", " 20", " 10", " 99", "N", " 15", "J")},
      {"nothing changed keeps the flags as typed into the form", unusual,
       openDialogOn(unusual).fields, unusual},
      {"a flag switched",
       unusual,
       {"9", "5", "1", "0", "3", false, false},
       configFile(" 9", " 5", " 1", " 0", "N", " 3", "N")},
      {"numbers with blanks and leading zeros",
       std::nullopt,
       {" 07", "05 ", "1", " 9", "01", false, true},
       configFile(" 7", " 5", " 1", " 9", "N", " 1", "J")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DialogOpening opening = openDialogOn(c.file);
    // The fields hold only true or false for a flag. The held part of the opening brings the flag
    // texts of the file, so it has to come from the same file as the fields.
    const auto accepted = acceptFields(c.fields, opening.held);
    // The message is evaluated only when the assertion fails, and then the variant does hold a
    // Refusal.
    ASSERT_TRUE(std::holds_alternative<Settings>(accepted)) << std::get<Refusal>(accepted).message;
    // The old contents go in along with the new settings; with no file to save over, they are
    // empty.
    EXPECT_EQ(savedSettingsFileBytes(c.file.value_or(""), std::get<Settings>(accepted)), c.saved);
  }
  // A flag of another letter, left alone, is saved as what the check box shows.
  const std::string other = configFile(" 12", " 1", " 2", " 0", "X", " 1", "J");
  const DialogOpening opening = openDialogOn(other);
  const auto accepted = acceptFields(opening.fields, opening.held);
  ASSERT_TRUE(std::holds_alternative<Settings>(accepted));
  // "X" is not kept as "j" is: the box showed it as cleared, so it becomes "N", padded with blanks
  // to the flag's three characters.
  EXPECT_EQ(text(std::get<Settings>(accepted).borderFlag), "N  ");
}

TEST(SettingsDialogModel, TheSwatchShowsTheFormsColour) {
  EXPECT_EQ(borderSwatch("4"), (Rgb{170, 0, 0}));
  EXPECT_EQ(borderSwatch("15"), (Rgb{255, 255, 255}));
  // 0 lies below the form's range of 1 to 15, so it has no swatch, just like text that is no
  // number.
  EXPECT_EQ(borderSwatch("0"), std::nullopt);
  EXPECT_EQ(borderSwatch("x"), std::nullopt);
}

}  // namespace
}  // namespace pluvaro::testing
