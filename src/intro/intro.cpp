#include "intro/intro.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "generator/generator.hpp"
#include "services/numbers.hpp"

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

constexpr std::int16_t previewFieldCount = 5;
constexpr std::int16_t previewWidth = 640;
constexpr std::int16_t previewHeight = 480;
constexpr std::int16_t previewGrain = 2;
constexpr std::int16_t previewColourCount = 15;
// The preview draws this many steps and then stands still until a key is pressed.
constexpr float previewSteps = 1000;

void printTexts(Machine& m) {
  m.check(m.screen.setColour(textColour));
  m.checkEvents();
  for (const IntroText& t : introTexts) {
    m.check(m.screen.locate(t.row, t.column));
    m.checkEvents();
    m.check(m.screen.printText(t.text, t.lineEnd));
    m.checkEvents();
  }
}

// A starting coordinate from the next random number: a quarter of a position on the full
// screen, so the fields start in and around the small preview window.
void storeStartCoordinate(Machine& m, std::int16_t extent, std::int16_t& target) {
  const double r = m.random.nextRandom();
  m.store(roundToInteger(floorValue(r * extent) / 4), target);
  m.checkEvents();
}

void setPreviewValues(Machine& m, Settings& s, GeneratorState& g) {
  s.fieldCount = previewFieldCount;
  m.checkEvents();
  g.width = previewWidth;
  m.checkEvents();
  g.height = previewHeight;
  m.checkEvents();
  for (int i = 1; i <= previewFieldCount; ++i) {
    PixelField& field = g.pixelFields[static_cast<std::size_t>(i)];
    storeStartCoordinate(m, previewWidth, field.x);
    storeStartCoordinate(m, previewHeight, field.y);
    field.grain = previewGrain;
    m.checkEvents();
  }
  s.maxGrain = 1;
  m.checkEvents();
  g.currentColour = 1;
  m.checkEvents();
  g.colourCount = previewColourCount;
  m.checkEvents();
  g.recolourAfter = previewSteps;
  m.checkEvents();
}

// A frame in the border colour around a black one-pixel gap; the inner viewport stays active
// and clips the preview to a 99 x 89 window whose top left pixel is drawing coordinate (0, 0).
void openPreviewWindow(Machine& m, const Settings& s) {
  m.check(m.screen.setViewport(50, 50, 150, 140, 0, s.borderColour, CoordinateMode::Relative));
  m.checkEvents();
  m.check(m.screen.setViewport(51, 51, 149, 139, 0, 0, CoordinateMode::Relative));
  m.checkEvents();
}

// Steps the preview until a key is pressed; the key only ends the intro.
void runPreview(Machine& m, Settings& s, GeneratorState& g) {
  float previewCounter = 0;
  m.checkEvents();
  for (;;) {
    if (previewCounter < g.recolourAfter) {
      stepFields(m, s, g);
      m.checkEvents();
      if (++g.currentColour >= g.colourCount) g.currentColour = 1;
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

// Keys typed ahead are discarded, so none reaches the main loop.
void drainKeys(Machine& m) {
  for (;;) {
    const KeyText key = m.pollKey();
    m.checkEvents();
    if (key.empty()) return;
    m.idle();
  }
}

}  // namespace

void showIntro(Machine& machine, Settings& settings, GeneratorState& generator) {
  printTexts(machine);
  setPreviewValues(machine, settings, generator);
  openPreviewWindow(machine, settings);
  runPreview(machine, settings, generator);
  drainKeys(machine);
}

}  // namespace pluvaro
