// The terminal's keys and typed characters as PC key texts.
#include "platform/devices/terminal/terminal_key_map.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace pluvaro {
namespace {

// Checks the terminal's keyboard in three tables: curses key codes to PC key texts, curses key
// codes to host commands, and typed characters to code page 437. Curses passes no modifiers along,
// so a combination has to be recognised by a code of its own, as Shift+Tab is by KEY_BTAB. Codes
// without a PC key, such as a mouse event or a resize, must give nothing.
TEST(TerminalKeyMapTest, CursesKeysGiveTheirPcCodes) {
  const std::vector<std::pair<int, std::optional<KeyText>>> cases{
      {KEY_F(1), keys::F1},       {KEY_F(2), keys::F2},
      {KEY_F(10), keys::F10},     {KEY_F(11), keys::F11},
      {KEY_F(12), keys::F12},     {KEY_UP, keys::Up},
      {KEY_DOWN, keys::Down},     {KEY_LEFT, keys::Left},
      {KEY_RIGHT, keys::Right},   {KEY_HOME, keys::Home},
      {KEY_END, keys::End},       {KEY_PPAGE, keys::PgUp},
      {KEY_NPAGE, keys::PgDn},    {KEY_IC, keys::Ins},
      {KEY_DC, keys::Del},        {KEY_A1, keys::Home},
      {KEY_C3, keys::PgDn},       {KEY_BACKSPACE, keys::Backspace},
      {KEY_ENTER, keys::Enter},   {KEY_BTAB, KeyText::extended(15)},
      {KEY_F(13), std::nullopt},  {KEY_MOUSE, std::nullopt},
      {KEY_RESIZE, std::nullopt},
  };
  for (const auto& [code, expected] : cases) {
    EXPECT_EQ(keyTextForCursesKey(code), expected) << keyname(code);
  }
}

// Ctrl+F11, Ctrl+F12 and Ctrl+F6 as xterm-like terminals report them (function keys 35, 36, 30)
// are the host's; the function keys next to them are nobody's.
TEST(TerminalKeyMapTest, TheHostsOwnKeys) {
  // Such terminals add 24 to the function key's number for Ctrl: 24 + 11 is 35, 24 + 12 is 36 and
  // 24 + 6 is 30. Ctrl+F5 would be 29, which is no command here.
  const std::vector<std::pair<int, std::optional<HostCommand>>> cases{
      {KEY_F(35), HostCommand::Slower},
      {KEY_F(36), HostCommand::Faster},
      {KEY_F(30), HostCommand::KeepRecipe},
      {KEY_F(29), std::nullopt},
      {KEY_F(6), std::nullopt},
      {'a', std::nullopt},
  };
  for (const auto& [code, expected] : cases) EXPECT_EQ(hostCommandFor(code), expected) << code;
}

// Control codes with a key of their own come first: 8 and 127 are both Backspace, while 1 stays
// character 1. The value 0x110000 lies just past the last code point and must be refused.
TEST(TerminalKeyMapTest, TypedCharactersBecomeCodePage437) {
  const std::vector<std::pair<char32_t, std::optional<KeyText>>> cases{
      {U'\r', keys::Enter},
      {27, keys::Esc},
      {U'\t', keys::Tab},
      {8, keys::Backspace},
      {127, keys::Backspace},
      {1, KeyText::character(1)},  // Ctrl+A
      {U'J', KeyText::character('J')},
      {U'~', KeyText::character('~')},
      {U'\u00e9', KeyText::character(130)},
      {U'\u2593', KeyText::character(178)},
      {U'\u20ac', std::nullopt},  // the euro sign is not in the code page
      {0, std::nullopt},
      {0x110000, std::nullopt},
  };
  for (const auto& [character, expected] : cases) {
    // The cast prints the code as a number; C++20 streams to char do not accept a char32_t.
    EXPECT_EQ(keyTextForTypedCharacter(character), expected)
        << static_cast<std::uint32_t>(character);
  }
}

}  // namespace
}  // namespace pluvaro
