/*
 * Three lookups without any state of their own sort the terminal's input into host commands and
 * key texts; a code that has no entry gives nullopt. The function keys that are host commands have
 * no key text, so the two lookups by key code never both answer for the same key.
 */
#include "platform/devices/terminal/terminal_key_map.hpp"

#include <curses.h>

#include "services/codepage437.hpp"

namespace pluvaro {

std::optional<HostCommand> hostCommandFor(int keyCode) {
  if (keyCode == KEY_F(35)) return HostCommand::Slower;
  if (keyCode == KEY_F(36)) return HostCommand::Faster;
  if (keyCode == KEY_F(30)) return HostCommand::KeepRecipe;
  return std::nullopt;
}

std::optional<KeyText> keyTextForCursesKey(int keyCode) {
  // Curses numbers its function keys consecutively, so the offset from F1 carries over to the
  // second byte: KEY_F(3) gives F1's plus 2. F11 and F12 have cases of their own below.
  if (keyCode >= KEY_F(1) && keyCode <= KEY_F(10)) {
    return KeyText::extended(static_cast<std::uint8_t>(keys::F1[1] + (keyCode - KEY_F(1))));
  }
  switch (keyCode) {
    case KEY_F(11):
      return keys::F11;
    case KEY_F(12):
      return keys::F12;
    case KEY_UP:
      return keys::Up;
    case KEY_DOWN:
      return keys::Down;
    case KEY_LEFT:
      return keys::Left;
    case KEY_RIGHT:
      return keys::Right;
    case KEY_HOME:
    // Curses names the keypad's corners by row and column: A1 is upper left, C3 lower right.
    case KEY_A1:
      return keys::Home;
    case KEY_END:
    case KEY_C1:
      return keys::End;
    case KEY_PPAGE:
    case KEY_A3:
      return keys::PgUp;
    case KEY_NPAGE:
    case KEY_C3:
      return keys::PgDn;
    case KEY_IC:
      return keys::Ins;
    case KEY_DC:
      return keys::Del;
    case KEY_BACKSPACE:
      return keys::Backspace;
    case KEY_ENTER:
      return keys::Enter;
    case KEY_BTAB:
      return KeyText::extended(15);  // Shift+Tab
    default:
      return std::nullopt;
  }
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
