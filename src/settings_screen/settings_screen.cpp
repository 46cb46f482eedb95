#include "settings_screen/settings_screen.hpp"

#include "settings_screen/field_editor.hpp"
#include "settings_screen/idle_timeout.hpp"
#include "settings_screen/settings_form.hpp"

namespace pluvaro {
namespace {

constexpr std::int16_t formScreenMode = 12;

// The preview: one field that starts right of the middle and wanders over the whole screen, its
// points falling on the texts too, for this many counted passes.
constexpr std::int16_t previewWidth = 640;
constexpr std::int16_t previewHeight = 480;
constexpr PixelField previewStart{480, 250, 2};
constexpr std::int16_t previewColourCount = 15;
constexpr float previewPasses = 20000;

void openForm(Machine& m, Configuration& c, GeneratorState& g, std::int16_t& started) {
  Settings& s = c.settings;
  // The working copies and the border colour are taken before the idle time-out is armed: an
  // expiry of the picture's event that is still pending is delivered right after the arming, as
  // the time-out, and its restart puts these values back.
  c.pending.pendingFieldCount = s.fieldCount;
  m.checkEvents();
  c.pending.pendingMaxGrain = s.maxGrain;
  m.checkEvents();
  // The border frame leaves borderColour at 0 while a frame is shown.
  s.borderColour = g.savedBorderColour;
  m.checkEvents();
  m.check(m.armTimerEvent(idleTimeoutSeconds, TimerAction::RestartWithoutSaving));
  m.checkEvents();
  started = 0;
  m.checkEvents();
  m.check(m.screen.setScreenMode(formScreenMode));
  m.checkEvents();
  // A frame narrows the viewport; the form needs the whole screen.
  if (flagIsOn(s.borderFlag)) {
    m.check(m.screen.resetViewport());
    m.checkEvents();
  }
  m.check(m.screen.clearScreen());
  m.checkEvents();
  drawSettingsForm(m, s);
  m.check(m.screen.setColour(brightColour));
  m.checkEvents();
}

// fieldCount and maxGrain carry the preview's values while the screen is open; the edited values
// live in the working copies until a save takes them back.
void startPreview(Machine& m, Configuration& c, GeneratorState& g, EditorState& editor) {
  Settings& s = c.settings;
  s.fieldCount = 1;
  m.checkEvents();
  g.width = previewWidth;
  m.checkEvents();
  g.height = previewHeight;
  m.checkEvents();
  g.pixelFields[1] = previewStart;
  m.checkEvents();
  s.maxGrain = 1;
  m.checkEvents();
  g.currentColour = 1;
  m.checkEvents();
  g.colourCount = previewColourCount;
  m.checkEvents();
  g.recolourAfter = previewPasses;
  m.checkEvents();
  editor.previewCounter = 0;
  m.checkEvents();
}

}  // namespace

void editSettings(Machine& machine, Configuration& config, GeneratorState& generator,
                  std::int16_t& started) {
  openForm(machine, config, generator, started);
  EditorState editor;
  moveToField(editor, 1);
  machine.checkEvents();
  startPreview(machine, config, generator, editor);
  runFieldEditor(machine, config, generator, editor);
}

}  // namespace pluvaro
