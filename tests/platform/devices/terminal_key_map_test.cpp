// The terminal's keys and typed characters as PC key texts.
#include "platform/devices/terminal/terminal_key_map.hpp"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pluvaro {
namespace {

TEST(TerminalKeyMapTest, CursesKeysGiveTheirPcCodes) {
  const std::vector<std::pair<int, std::optional<KeyText>>> cases{
      {KEY_F(1), keys::F1},
      {KEY_F(2), keys::F2},
      {KEY_F(10), keys::F10},
      {KEY_F(11), keys::F11},
      {KEY_F(12), keys::F12},
      {KEY_UP, keys::Up},
      {KEY_DOWN, keys::Down},
      {KEY_LEFT, keys::Left},
      {KEY_RIGHT, keys::Right},
      {KEY_HOME, keys::Home},
      {KEY_END, keys::End},
      {KEY_PPAGE, keys::PgUp},
      {KEY_NPAGE, keys::PgDn},
      {KEY_IC, keys::Ins},
      {KEY_DC, keys::Del},
      {KEY_A1, keys::Home},
      {KEY_C3, keys::PgDn},
      {KEY_BACKSPACE, keys::Backspace},
      {KEY_ENTER, keys::Enter},
      {KEY_BTAB, KeyText::extended(15)},
      {KEY_MOUSE, std::nullopt},
      {KEY_RESIZE, std::nullopt},
      // The function keys with modifiers, numbered as xterm's description numbers them:
      // Shift+F1, Ctrl+F1, Ctrl+Shift+F1 (Ctrl wins, as on the PC), Alt+F1 and Alt+F12; none
      // beyond.
      {KEY_F(13), KeyText::extended(84)},
      {KEY_F(25), KeyText::extended(94)},
      {KEY_F(37), KeyText::extended(94)},
      {KEY_F(49), KeyText::extended(104)},
      {KEY_F(60), KeyText::extended(140)},
      {KEY_F(61), std::nullopt},
  };
  for (const auto& [code, expected] : cases) {
    EXPECT_EQ(keyTextForCursesKey(code), expected) << keyname(code);
  }
}

// Ctrl+F11, Ctrl+F12, Ctrl+F5 and Ctrl+F6 as xterm-like terminals report them (function keys
// 35, 36, 29, 30) and Alt+Enter are the host's, and give the program nothing; the function keys
// with other modifiers are not.
TEST(TerminalKeyMapTest, TheHostsOwnKeys) {
  const std::vector<std::pair<int, std::optional<HostCommand>>> cases{
      {KEY_F(35), HostCommand::Slower},
      {KEY_F(36), HostCommand::Faster},
      {KEY_F(29), HostCommand::KeepPicture},
      {KEY_F(30), HostCommand::KeepRecipe},
      {altEnterKeyCode, HostCommand::ToggleFullScreen},
      {KEY_F(17), std::nullopt},  // Shift+F5
      {KEY_F(41), std::nullopt},  // Ctrl+Shift+F5
      {KEY_F(53), std::nullopt},  // Alt+F5
      {KEY_F(5), std::nullopt},
      {KEY_ENTER, std::nullopt},
      {'a', std::nullopt},
  };
  for (const auto& [code, expected] : cases) {
    EXPECT_EQ(hostCommandFor(code), expected) << code;
    if (expected) {
      EXPECT_EQ(keyTextForCursesKey(code), std::nullopt) << code;
    }
  }
}

// The sequences curses learns where a description lacks them: the modifier-encoded forms, with
// the code of each as xterm's own description gives it (kf13 to kf60), rxvt's Ctrl forms and
// Alt+Enter.
TEST(TerminalKeyMapTest, TheLearntSequencesAreThoseOfXtermsDescription) {
  const std::vector<TerminalKeySequence> sequences = extraKeySequences();
  const auto codeOf = [&](const std::string& bytes) {
    for (const TerminalKeySequence& sequence : sequences) {
      if (sequence.bytes == bytes) return sequence.code;
    }
    return 0;
  };
  for (const auto& [bytes, code] : std::vector<std::pair<std::string, int>>{
           {"\x1b[15;5~", KEY_F(29)},
           {"\x1b[17;5~", KEY_F(30)},
           {"\x1b[23;5~", KEY_F(35)},
           {"\x1b[24;5~", KEY_F(36)},
           {"\x1b[1;5P", KEY_F(25)},
           {"\x1b[1;2S", KEY_F(16)},
           {"\x1b[21;6~", KEY_F(46)},
           {"\x1b[20;3~", KEY_F(57)},
           {"\x1b[15^", KEY_F(29)},
           {"\x1b[24^", KEY_F(36)},
           {"\x1b\r", altEnterKeyCode},
           {"\x1b\n", altEnterKeyCode},
       }) {
    EXPECT_EQ(codeOf(bytes), code) << ::testing::PrintToString(bytes);
  }
  int errors = 0;
  ASSERT_EQ(setupterm("xterm", -1, &errors), OK);
  for (int number = 13; number <= 60; ++number) {
    std::string name = "kf" + std::to_string(number);
    const char* described = tigetstr(name.data());
    ASSERT_TRUE(described != nullptr && reinterpret_cast<std::intptr_t>(described) != -1) << name;
    EXPECT_EQ(codeOf(described), KEY_F(number)) << name;
  }
  for (const TerminalKeySequence& sequence : sequences) {
    EXPECT_TRUE(hostCommandFor(sequence.code) || keyTextForCursesKey(sequence.code))
        << ::testing::PrintToString(sequence.bytes);
  }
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
