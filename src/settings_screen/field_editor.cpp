#include "settings_screen/field_editor.hpp"

#include <algorithm>
#include <string_view>

#include "config/config_file.hpp"
#include "generator/generator.hpp"
#include "settings_screen/field_checks.hpp"
#include "settings_screen/idle_timeout.hpp"

namespace pluvaro {
namespace {

// The rightward arrow of the character set marks the field under the cursor.
constexpr std::string_view cursorMarker = "\x1a";
constexpr std::uint8_t firstTypedCode = 28;
constexpr std::uint8_t lastTypedCode = 126;

enum class EditorKey { Ignored, Typed, Backspace, Enter, Up, Down, Esc };

// The first rule that matches, in this order; every other key, and no key, does nothing.
EditorKey classify(const KeyText& key) {
  if (key.isCharacter() && key[0] >= firstTypedCode && key[0] <= lastTypedCode) {
    return EditorKey::Typed;
  }
  if (key == keys::Backspace) return EditorKey::Backspace;
  if (key == keys::Enter) return EditorKey::Enter;
  if (key == keys::Up) return EditorKey::Up;
  if (key == keys::Down) return EditorKey::Down;
  if (key == keys::Esc) return EditorKey::Esc;
  return EditorKey::Ignored;
}

void setColour(Machine& m, std::int16_t colour) {
  m.step(m.screen.setColour(colour));
}

void printAt(Machine& m, std::int16_t row, std::int16_t column, std::string_view text) {
  m.step(m.screen.locate(row, column));
  m.step(m.screen.printText(text, false));
}

const FieldLayout& currentLayout(const EditorState& e) {
  return fieldLayout(e.currentField);
}

std::int16_t entryCellColumn(const EditorState& e) {
  return static_cast<std::int16_t>(e.entryColumn + e.entryPos - 1);
}

// The bright marker and dots of the field under the cursor.
void drawCursor(Machine& m, const EditorState& e) {
  setColour(m, brightColour);
  printAt(m, e.fieldRow, static_cast<std::int16_t>(e.entryColumn - 1),
          std::string(cursorMarker) + std::string(currentLayout(e).dots()));
}

// Erases the marker and covers whatever was typed into the field with dim dots.
void dimField(Machine& m, const EditorState& e) {
  setColour(m, dimColour);
  printAt(m, e.fieldRow, static_cast<std::int16_t>(e.entryColumn - 1),
          " " + std::string(currentLayout(e).dots()));
}

void emptyEntry(Machine& m, EditorState& e) {
  for (std::string& position : e.entryBuffer[static_cast<std::size_t>(e.currentField)]) {
    position.clear();
  }
  m.checkEvents();
}

std::string& entryPosition(EditorState& e) {
  return e
      .entryBuffer[static_cast<std::size_t>(e.currentField)][static_cast<std::size_t>(e.entryPos)];
}

void typeCharacter(Machine& m, EditorState& e, char character) {
  rearmIdleTimeout(m);
  setColour(m, brightColour);
  // A full field drops the character.
  if (e.entryPos == e.fullPosition) return;
  entryPosition(e) = std::string(1, character);
  m.checkEvents();
  // Codes 28 to 31 move the text cursor and draw nothing, so their cell keeps its dot.
  printAt(m, e.fieldRow, entryCellColumn(e), entryPosition(e));
  ++e.entryPos;
  m.checkEvents();
}

void eraseCharacter(Machine& m, EditorState& e) {
  rearmIdleTimeout(m);
  e.entryPos = std::max<std::int16_t>(1, static_cast<std::int16_t>(e.entryPos - 1));
  m.checkEvents();
  entryPosition(e) = " ";
  m.checkEvents();
  setColour(m, brightColour);
  printAt(m, e.fieldRow, entryCellColumn(e), ".");
}

// Shows the value of the field just accepted in place of the old one.
void showAcceptedValue(Machine& m, const Configuration& c, const EditorState& e) {
  const FieldLayout& layout = currentLayout(e);
  setColour(m, brightColour);
  printAt(m, layout.row, layout.valueColumn(), "   ");
  m.step(m.screen.locate(layout.row, layout.valueColumn()));
  printFieldValue(m, c.settings, c.pending, e.currentField);
}

void confirmEntry(Machine& m, Configuration& c, EditorState& e) {
  rearmIdleTimeout(m);
  std::string entryText;
  for (int p = 1; p < e.fullPosition; ++p) {
    entryText +=
        e.entryBuffer[static_cast<std::size_t>(e.currentField)][static_cast<std::size_t>(p)];
  }
  m.checkEvents();
  emptyEntry(m, e);
  const EntryCheck check = checkEntry(m, e.currentField, entryText);
  m.checkEvents();
  if (!check.accepted) {
    e.entryPos = 1;
    m.checkEvents();
    return;
  }
  dimField(m, e);
  storeEntry(m, c, e.currentField, entryText, check.value);
  m.checkEvents();
  showAcceptedValue(m, c, e);
  if (e.currentField == 6) drawColourSwatch(m, c.settings.borderColour);
  moveToField(e, e.currentField % formFieldCount + 1);
  m.checkEvents();
}

void moveCursor(Machine& m, EditorState& e, int step) {
  rearmIdleTimeout(m);
  dimField(m, e);
  // An entry that was not confirmed is discarded.
  emptyEntry(m, e);
  moveToField(e, (e.currentField - 1 + step + formFieldCount) % formFieldCount + 1);
  m.checkEvents();
}

// One step of the one-field preview, with the colour cycle.
void stepPreview(Machine& m, const Settings& s, GeneratorState& g) {
  stepFields(m, s, g);
  m.checkEvents();
  advanceColour(g);
  m.checkEvents();
}

}  // namespace

void moveToField(EditorState& editor, int field) {
  const FieldLayout& layout = fieldLayout(field);
  editor.currentField = field;
  editor.fieldRow = layout.row;
  editor.entryColumn = layout.entryColumn;
  editor.fullPosition = layout.fullPosition;
  editor.entryPos = 1;
}

void runFieldEditor(Machine& m, Configuration& c, GeneratorState& g, EditorState& e) {
  for (;;) {
    drawCursor(m, e);
    // Passes until a key that sends the loop back to its top (Enter, up, down) or ends it.
    bool atTop = false;
    while (!atTop) {
      const KeyText key = m.pollKey();
      m.checkEvents();
      if (e.previewCounter < g.recolourAfter) {
        stepPreview(m, c.settings, g);
      } else {
        m.idle();
      }
      switch (classify(key)) {
        case EditorKey::Typed:
          typeCharacter(m, e, static_cast<char>(key[0]));
          break;
        case EditorKey::Backspace:
          eraseCharacter(m, e);
          break;
        case EditorKey::Enter:
          confirmEntry(m, c, e);
          atTop = true;
          break;
        case EditorKey::Up:
          moveCursor(m, e, -1);
          atTop = true;
          break;
        case EditorKey::Down:
          moveCursor(m, e, +1);
          atTop = true;
          break;
        case EditorKey::Esc:
          saveSettings(m, c);
          return;
        case EditorKey::Ignored:
          break;
      }
      if (!atTop) {
        e.previewCounter += 1;
        m.checkEvents();
      }
    }
  }
}

}  // namespace pluvaro
