#pragma once
// The editing loop of the settings form: it polls the keyboard, advances the one-field preview,
// takes typed characters into the field under the cursor, moves the cursor, checks a field on
// Enter and saves the settings on Esc.
#include <array>
#include <cstdint>
#include <string>

#include "config/settings.hpp"
#include "generator/generator_state.hpp"
#include "services/machine.hpp"
#include "settings_screen/settings_form.hpp"

namespace pluvaro {

// The cursor and what has been typed, local to one opening of the settings screen.
struct EditorState {
  static constexpr int maxEntryPositions = 3;

  // The cursor starts on field 1, as moveToField(1) puts it there.
  int currentField = 1;
  std::int16_t fieldRow = fieldLayout(1).row;
  std::int16_t entryColumn = fieldLayout(1).entryColumn;
  std::int16_t fullPosition = fieldLayout(1).fullPosition;
  // The entry position the next typed character goes to, 1 to fullPosition.
  std::int16_t entryPos = 1;
  // Per field (1 to 7) and entry position (1 to 3): empty, a typed character, or the space left
  // by Backspace. Index 0 of both is unused, so that position p of field f is [f][p].
  std::array<std::array<std::string, maxEntryPositions + 1>, formFieldCount + 1> entryBuffer;
  // Editing-loop passes counted so far; the preview steps while it is below recolourAfter.
  float previewCounter = 0;
};

// Puts the cursor on the first entry position of `field` (1 to 7).
void moveToField(EditorState& editor, int field);

// Runs the editing loop until Esc, then saves the settings and returns. Every handled key
// re-arms the idle time-out, whose delivery (by Machine::checkEvents) abandons the loop.
void runFieldEditor(Machine& m, Configuration& c, GeneratorState& g, EditorState& editor);

}  // namespace pluvaro
