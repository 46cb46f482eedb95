#include "platform/devices/terminal/terminal_key_map.hpp"

#include <curses.h>

#include <array>

#include "platform/shared/keyboard/key_press.hpp"
#include "services/codepage437.hpp"

namespace pluvaro {
namespace {

constexpr HeldModifiers ctrl{.ctrl = true};

struct NamedCursesKey {
  int code;
  KeyPress press;
};

// The curses key codes that name a key of the PC (the function keys 1 to 12 apart, which run in
// its order). Terminals send the keypad's corners as A1, A3, C1 and C3 in keypad mode; xterm-like
// terminals send Ctrl+F1 to Ctrl+F12 as function keys 25 to 36, of which only the host keys' are
// named here.
constexpr std::array<NamedCursesKey, 20> namedKeys{{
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
    {KEY_F(30), {.key = NamedKey::F6, .held = ctrl}},
    {KEY_F(35), {.key = NamedKey::F11, .held = ctrl}},
    {KEY_F(36), {.key = NamedKey::F12, .held = ctrl}},
}};

KeyMeaning meaningOfCursesKey(int keyCode) {
  if (keyCode >= KEY_F(1) && keyCode <= KEY_F(12)) {
    return meaningOfPress({.key = static_cast<NamedKey>(keyCode - KEY_F(1))});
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

std::optional<KeyText> keyTextForTypedCharacter(char32_t character) {
  // Terminals send 127 (or 8) for Backspace.
  if (character == 127) return keys::Backspace;
  if (character >= 1 && character < 32) {
    return KeyText::character(static_cast<std::uint8_t>(character));
  }
  if (const std::optional<std::uint8_t> code = cp437FromUnicode(character)) {
    return KeyText::character(*code);
  }
  return std::nullopt;
}

}  // namespace pluvaro
