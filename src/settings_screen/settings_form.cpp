/*
 * Prints the settings form from fixed text tables and the field layouts, and shows single values
 * again for the editor. Drawing runs in passes: headings, prompts with their values, the swatch,
 * the entry dots, then the mode list and help. Values are printed at whatever cursor position and
 * colour are current, so the caller sets both first.
 */
#include "settings_screen/settings_form.hpp"

#include <string>

#include "services/numbers.hpp"

namespace pluvaro {
namespace {

struct FormText {
  std::int16_t colour;
  std::int16_t row;
  std::int16_t column;
  // Only a view: the characters must stay alive until the entry has been printed.
  std::string_view text;
};

constexpr std::array<FormText, 4> headingTexts{{
    {brightColour, 4, 4, "Instellingen:"},
    {brightColour, 4, 52, "Pluvaro &"},
    {brightColour, 5, 64, "Screen Saver"},
    {brightColour, 6, 70, "Zov 94"},
}};

// Codes 24, 25 and 27 are the up, down and left arrows of the character set.
constexpr std::string_view helpLine =
    "\x18"
    " "
    "\x19"
    " = scroll keuze  "
    "\x1b"
    " backspace = karakter wissen  enter = bevestig keuze";

constexpr std::array<FormText, 10> modeListAndHelp{{
    {brightColour, 15, 7, "Schermmodus:"},
    {brightColour, 17, 7, "7.  320 x 200   16 kleuren."},
    {brightColour, 18, 7, "8.  640 x 200   16 kleuren."},
    {brightColour, 19, 7, "9.  640 x 350   16 kleuren."},
    {brightColour, 20, 7, "10. 640 x 350   monochroom."},
    {brightColour, 21, 7, "11. 640 x 480   2 kleuren."},
    {brightColour, 22, 7, "12. 640 x 480   16 kleuren."},
    {brightColour, 23, 7, "13. 320 x 200   256 kleuren."},
    {dimColour, 26, 4, helpLine},
    {dimColour, 27, 4, "esc = einde Instellingen"},
}};

// Sets the text colour only when it changes, as the form is printed top to bottom.
class FormPrinter {
 public:
  explicit FormPrinter(Machine& m) : m_(m) {}

  // Remembers the last colour set through this printer, which holds only while nothing else
  // changes the text colour during the form.
  void colour(std::int16_t colour) {
    if (colour == current_) return;
    m_.step(m_.screen.setColour(colour));
    current_ = colour;
  }
  void text(const FormText& t) {
    colour(t.colour);
    m_.step(m_.screen.locate(t.row, t.column));
    m_.step(m_.screen.printText(t.text, false));
  }

 private:
  Machine& m_;
  // No colour is known to be set when the form starts.
  std::int16_t current_ = -1;
};

void printFlag(Machine& m, const FlagText& flag) {
  std::string shown;
  // The stored text is printed only when the store reports success; otherwise the flag's place
  // receives nothing.
  const bool upperCased = m.store(upperText(std::string_view(flag.data(), flag.size())), shown);
  m.checkEvents();
  if (upperCased) m.check(m.screen.printText(shown, false));
}

}  // namespace

void printFieldValue(Machine& m, const Settings& s, const PendingValues& borrowed, int field) {
  // The record is used without a null test, so `field` must be 1 to 7.
  const SettingRecord& r = *findSettingRecord(field);
  switch (r.kind) {
    case SettingKind::Integer:
      m.check(
          m.screen.printNumber(r.pending != nullptr ? borrowed.*r.pending : s.*r.integer, false));
      break;
    case SettingKind::Single:
      m.check(m.screen.printNumber(s.*r.single, false));
      break;
    case SettingKind::Flag:
      printFlag(m, s.*r.flag);
      break;
  }
  m.checkEvents();
}

void drawColourSwatch(Machine& m, std::int16_t colour) {
  // These are pixels, not text cells: with cells of 8 by 16, the box lies in columns 40 to 42 of
  // row 12, whose pixel rows are 176 to 191.
  m.step(m.screen.fillBox(315, 179, 335, 187, colour));
}

void drawSettingsForm(Machine& m, const Settings& s) {
  FormPrinter print(m);
  for (const FormText& t : headingTexts) print.text(t);
  for (int field = 1; field <= formFieldCount; ++field) {
    const FieldLayout& layout = fieldLayout(field);
    print.text({brightColour, layout.row, promptColumn, layout.prompt});
    // The value lands right after the prompt because printing the prompt leaves the cursor there
    // and the colour bright.
    printFieldValue(m, s, {s.fieldCount, s.maxGrain}, field);
  }
  drawColourSwatch(m, s.borderColour);
  // A pass of its own lets all the dots share one colour change; the whole form needs four:
  // bright, dim, bright, dim.
  for (int field = 1; field <= formFieldCount; ++field) {
    const FieldLayout& layout = fieldLayout(field);
    print.text({dimColour, layout.row, layout.entryColumn, layout.dots()});
  }
  for (const FormText& t : modeListAndHelp) print.text(t);
}

}  // namespace pluvaro
