#include "platform/devices/terminal/terminal_key_map.hpp"

#include <curses.h>

#include <array>
#include <string>

#include "platform/shared/keyboard/key_press.hpp"
#include "services/codepage437.hpp"

namespace pluvaro {
namespace {

struct NamedCursesKey {
  int code;
  KeyPress press;
};

// The curses key codes that name a key of the PC (the function keys apart, which run in its
// order). Terminals send the keypad's corners as A1, A3, C1 and C3 in keypad mode.
constexpr std::array<NamedCursesKey, 17> namedKeys{{
    {KEY_UP, {.key = NamedKey::Up}},
    {KEY_DOWN, {.key = NamedKey::Down}},
    {KEY_LEFT, {.key = NamedKey::Left}},
    {KEY_RIGHT, {.key = NamedKey::Right}},
    {KEY_HOME, {.key = NamedKey::Home}},
    {KEY_A1, {.key = NamedKey::Home}},
    {KEY_END, {.key = NamedKey::End}},
    {KEY_C1, {.key = NamedKey::End}},
    {KEY_PPAGE, {.key = NamedKey::PageUp}},
    {KEY_A3, {.key = NamedKey::PageUp}},
    {KEY_NPAGE, {.key = NamedKey::PageDown}},
    {KEY_C3, {.key = NamedKey::PageDown}},
    {KEY_IC, {.key = NamedKey::Insert}},
    {KEY_DC, {.key = NamedKey::Delete}},
    {KEY_BACKSPACE, {.key = ControlKey::Backspace}},
    {KEY_ENTER, {.key = ControlKey::Enter}},
    {KEY_BTAB, {.key = ControlKey::Tab, .held = {.shift = true}}},
}};

// The function keys come as curses' function keys 1 to 60, numbered as xterm's description of
// the terminal numbers them: twelve for each of no modifier, Shift, Ctrl, Ctrl+Shift and Alt.
constexpr int functionKeyCount = 12;
constexpr std::array<HeldModifiers, 5> functionKeyModifiers{{
    {},
    {.shift = true},
    {.ctrl = true},
    {.shift = true, .ctrl = true},
    {.alt = true},
}};

// The parameter of a modifier-encoded sequence (CSI 15 ; 5 ~) for each group of
// functionKeyModifiers after the first: 1 + 1 for Shift + 2 for Alt + 4 for Ctrl.
constexpr std::array<int, 4> modifierParameters{2, 5, 6, 3};

// What the function keys F1 to F12 send without modifiers in xterm's forms: F1 to F4 SS3 P to
// S, which take the modifier as CSI 1 ; m P; the others CSI n ~, which take it as CSI n ; m ~.
constexpr std::array<char, 4> firstFourFinals{'P', 'Q', 'R', 'S'};
constexpr std::array<int, 8> tildeNumbers{15, 17, 18, 19, 20, 21, 23, 24};  // F5 to F12

KeyMeaning meaningOfCursesKey(int keyCode) {
  const int functionKeys = functionKeyCount * static_cast<int>(functionKeyModifiers.size());
  if (keyCode >= KEY_F(1) && keyCode < KEY_F(1) + functionKeys) {
    const int index = keyCode - KEY_F(1);
    return meaningOfPress({.key = static_cast<NamedKey>(index % functionKeyCount),
                           .held = functionKeyModifiers[index / functionKeyCount]});
  }
  if (keyCode == altEnterKeyCode) {
    return meaningOfPress({.key = ControlKey::Enter, .held = {.alt = true}});
  }
  for (const NamedCursesKey& named : namedKeys) {
    if (named.code == keyCode) return meaningOfPress(named.press);
  }
  return {};
}

}  // namespace

std::optional<HostCommand> hostCommandFor(int keyCode) {
  return meaningOfCursesKey(keyCode).command;
}

std::optional<KeyText> keyTextForCursesKey(int keyCode) {
  return meaningOfCursesKey(keyCode).text;
}

std::vector<TerminalKeySequence> extraKeySequences() {
  std::vector<TerminalKeySequence> sequences;
  for (std::size_t group = 1; group < functionKeyModifiers.size(); ++group) {
    const std::string modifier = std::to_string(modifierParameters[group - 1]);
    for (int key = 0; key < functionKeyCount; ++key) {
      const int code = KEY_F(1) + static_cast<int>(group) * functionKeyCount + key;
      std::string bytes = "\x1b[";
      if (key < 4) {
        bytes += "1;" + modifier + firstFourFinals[key];
      } else {
        bytes += std::to_string(tildeNumbers[key - 4]) + ";" + modifier + "~";
      }
      sequences.push_back({bytes, code});
    }
  }
  // rxvt's Ctrl+F1 to Ctrl+F12: CSI 11 ^ to CSI 24 ^.
  constexpr std::array<int, 12> rxvtNumbers{11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int key = 0; key < functionKeyCount; ++key) {
    sequences.push_back(
        {"\x1b[" + std::to_string(rxvtNumbers[key]) + "^", KEY_F(1) + 2 * functionKeyCount + key});
  }
  // Alt+Enter, which a terminal sends as Esc and then Enter (or line feed) at once.
  sequences.push_back({"\x1b\r", altEnterKeyCode});
  sequences.push_back({"\x1b\n", altEnterKeyCode});
  return sequences;
}

std::optional<KeyText> keyTextForTypedCharacter(char32_t character) {
  // Terminals send 127 (or 8) for Backspace.
  if (character == 127) return keys::Backspace;
  // Control codes keep their number without a code page lookup: Ctrl+C stays 3.
  if (character >= 1 && character < 32) {
    return KeyText::character(static_cast<std::uint8_t>(character));
  }
  // For example é, U+00E9, becomes 0x82.
  if (const std::optional<std::uint8_t> code = cp437FromUnicode(character)) {
    return KeyText::character(*code);
  }
  return std::nullopt;
}

}  // namespace pluvaro
