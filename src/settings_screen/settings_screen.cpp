#include "settings_screen/settings_screen.hpp"

#include "generator/preview.hpp"
#include "settings_screen/field_editor.hpp"
#include "settings_screen/idle_timeout.hpp"
#include "settings_screen/settings_form.hpp"

namespace pluvaro {
namespace {

constexpr std::int16_t formScreenMode = 12;

// The preview: one field that starts right of the middle and wanders over the whole screen, its
// points falling on the texts too, for this many counted passes.
constexpr PreviewValues preview{.fieldCount = 1,
                                .width = 640,
                                .height = 480,
                                .maxGrain = 1,
                                .colourCount = 15,
                                .passes = 20000};
constexpr PixelField previewStart{480, 250, 2};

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
  m.step(m.armTimerEvent(idleTimeoutSeconds, TimerAction::RestartWithoutSaving));
  started = 0;
  m.checkEvents();
  m.step(m.screen.setScreenMode(formScreenMode));
  // A frame narrows the viewport; the form needs the whole screen.
  if (flagIsOn(s.borderFlag)) {
    m.step(m.screen.resetViewport());
  }
  m.step(m.screen.clearScreen());
  drawSettingsForm(m, s);
  m.step(m.screen.setColour(brightColour));
}

// fieldCount and maxGrain carry the preview's values while the screen is open; the edited values
// live in the working copies until a save takes them back.
void startPreview(Machine& m, Configuration& c, GeneratorState& g, EditorState& editor) {
  setUpPreview(m, c.settings, g, preview, [&] {
    g.pixelFields[1] = previewStart;
    m.checkEvents();
  });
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
