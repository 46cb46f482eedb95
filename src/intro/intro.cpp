#include "intro/intro.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "generator/generator.hpp"
#include "generator/preview.hpp"
#include "services/numbers.hpp"
#include "services/waiting.hpp"

namespace pluvaro {
namespace {

struct IntroText {
  std::int16_t row;
  std::int16_t column;
  std::string_view text;
  bool lineEnd;
};

constexpr std::int16_t textColour = 11;

constexpr std::array<IntroText, 6> introTexts{{
    {9, 29, "Pluvaro &", true},
    {10, 35, "Screen Saver", true},
    {12, 38, "Zov 94", true},
    {15, 32, "druk op een toets...", false},
    {22, 25, "F1 = Instellingen  Esc = Stoppen", true},
    {25, 16, "De mens die weinig zegt, spreekt twee lettergrepen", false},
}};

// Five fields of grain 2 over the whole screen, drawing this many steps before the preview
// stands still until a key is pressed.
constexpr PreviewValues preview{
    .fieldCount = 5, .width = 640, .height = 480, .maxGrain = 1, .colourCount = 15, .passes = 1000};
constexpr std::int16_t previewGrain = 2;

void printTexts(Machine& m) {
  m.step(m.screen.setColour(textColour));
  for (const IntroText& t : introTexts) {
    m.step(m.screen.locate(t.row, t.column));
    m.step(m.screen.printText(t.text, t.lineEnd));
  }
}

// A starting coordinate from the next random number: a quarter of a position on the full
// screen, so the fields start in and around the small preview window.
void storeStartCoordinate(Machine& m, std::int16_t extent, std::int16_t& target) {
  const double r = m.random.nextRandom();
  m.stepStore(roundToInteger(floorValue(r * extent) / 4), target);
}

void setPreviewValues(Machine& m, Settings& s, GeneratorState& g) {
  setUpPreview(m, s, g, preview, [&] {
    for (int i = 1; i <= preview.fieldCount; ++i) {
      PixelField& field = g.pixelFields[static_cast<std::size_t>(i)];
      storeStartCoordinate(m, preview.width, field.x);
      storeStartCoordinate(m, preview.height, field.y);
      field.grain = previewGrain;
      m.checkEvents();
    }
  });
}

// A frame in the border colour around a black one-pixel gap; the inner viewport stays active
// and clips the preview to a 99 x 89 window whose top left pixel is drawing coordinate (0, 0).
void openPreviewWindow(Machine& m, const Settings& s) {
  m.step(m.screen.setViewport(50, 50, 150, 140, 0, s.borderColour, CoordinateMode::Relative));
  m.step(m.screen.setViewport(51, 51, 149, 139, 0, 0, CoordinateMode::Relative));
}

// Steps the preview until a key is pressed; the key only ends the intro.
void runPreview(Machine& m, Settings& s, GeneratorState& g) {
  float previewCounter = 0;
  m.checkEvents();
  for (;;) {
    if (previewCounter < g.recolourAfter) {
      stepFields(m, s, g);
      m.checkEvents();
      advanceColour(g);
    } else {
      m.idle();
    }
    m.checkEvents();
    previewCounter += 1;
    m.checkEvents();
    const KeyText key = m.pollKey();
    m.checkEvents();
    if (!key.empty()) return;
  }
}

}  // namespace

void showIntro(Machine& machine, Settings& settings, GeneratorState& generator) {
  printTexts(machine);
  setPreviewValues(machine, settings, generator);
  openPreviewWindow(machine, settings);
  runPreview(machine, settings, generator);
  // Keys typed ahead are discarded, so none reaches the main loop.
  discardWaitingKeys(machine);
}

}  // namespace pluvaro
