#include "settings_screen/settings_form.hpp"

#include <string>

#include "services/numbers.hpp"

namespace pluvaro {
namespace {

constexpr std::array<FieldLayout, formFieldCount> fieldLayouts{{
    {"Schermmodus [7 tmt 13]:     ", 7, 32, 3},
    {"Hoeveelheid \"pixel\"velden [1 tmt 20]:     ", 8, 46, 3},
    {"Maximale korrelgrootte [1 tmt 10]:     ", 9, 43, 3},
    {"Vertraging in seconden/100 [0 tmt 99]:     ", 10, 47, 3},
    {"Border? J/N:     ", 11, 21, 2},
    {"Kleur border [1 tmt 15]:     ", 12, 33, 3},
    {"Intro scherm? J/N:     ", 13, 27, 2},
}};

struct FormText {
  std::int16_t colour;
  std::int16_t row;
  std::int16_t column;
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

  void colour(std::int16_t colour) {
    if (colour == current_) return;
    m_.check(m_.screen.setColour(colour));
    m_.checkEvents();
    current_ = colour;
  }
  void text(const FormText& t) {
    colour(t.colour);
    m_.check(m_.screen.locate(t.row, t.column));
    m_.checkEvents();
    m_.check(m_.screen.printText(t.text, false));
    m_.checkEvents();
  }

 private:
  Machine& m_;
  // No colour is known to be set when the form starts.
  std::int16_t current_ = -1;
};

void printFlag(Machine& m, const FlagText& flag) {
  std::string shown;
  const bool upperCased = m.store(upperText(std::string_view(flag.data(), flag.size())), shown);
  m.checkEvents();
  if (upperCased) m.check(m.screen.printText(shown, false));
}

}  // namespace

const FieldLayout& fieldLayout(int field) {
  return fieldLayouts[static_cast<std::size_t>(field - 1)];
}

void printFieldValue(Machine& m, const Settings& s, std::int16_t fieldCount, std::int16_t maxGrain,
                     int field) {
  switch (field) {
    case 1:
      m.check(m.screen.printNumber(s.screenMode, false));
      break;
    case 2:
      m.check(m.screen.printNumber(fieldCount, false));
      break;
    case 3:
      m.check(m.screen.printNumber(maxGrain, false));
      break;
    case 4:
      m.check(m.screen.printNumber(s.delayHundredths, false));
      break;
    case 5:
      printFlag(m, s.borderFlag);
      break;
    case 6:
      m.check(m.screen.printNumber(s.borderColour, false));
      break;
    case 7:
      printFlag(m, s.introFlag);
      break;
  }
  m.checkEvents();
}

void drawColourSwatch(Machine& m, std::int16_t colour) {
  m.check(m.screen.fillBox(315, 179, 335, 187, colour));
  m.checkEvents();
}

void drawSettingsForm(Machine& m, const Settings& s) {
  FormPrinter print(m);
  for (const FormText& t : headingTexts) print.text(t);
  for (int field = 1; field <= formFieldCount; ++field) {
    const FieldLayout& layout = fieldLayout(field);
    print.text({brightColour, layout.row, promptColumn, layout.prompt});
    printFieldValue(m, s, s.fieldCount, s.maxGrain, field);
  }
  drawColourSwatch(m, s.borderColour);
  for (int field = 1; field <= formFieldCount; ++field) {
    const FieldLayout& layout = fieldLayout(field);
    print.text({dimColour, layout.row, layout.entryColumn, layout.dots()});
  }
  for (const FormText& t : modeListAndHelp) print.text(t);
}

}  // namespace pluvaro
