// A Win32 window's key presses and characters as PC key texts, and the window's own keys.
#include "platform/devices/windows/windows_key_map.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pluvaro {
namespace {

// A modifier that is not named is not held. The names must follow the order of the struct's
// members: shift, ctrl, alt.
constexpr HeldModifiers none{}, shift{.shift = true}, ctrl{.ctrl = true}, alt{.alt = true},
    ctrlAlt{.ctrl = true, .alt = true}, ctrlShift{.shift = true, .ctrl = true};

TEST(WindowsKeyMapTest, KeyPressesGiveTheirPcCodes) {
  struct Case {
    std::uint32_t virtualKey;
    HeldModifiers held;
    // Decides the keypad's codes: 0x68 is Up with Num Lock off and nothing with it on, when the
    // digit comes as a character instead. The separate cursor keys, such as 0x26, give their codes
    // here with it on.
    bool numLock;
    std::optional<KeyText> expected;
  };
  // Ctrl with a letter gives its place in the alphabet: A is 1, H is 8, Z is 26. F1 is 0x70 and
  // gives 84 with Shift, 94 with Ctrl and 104 with Ctrl+Alt, so Alt goes before Ctrl. Shift
  // changes Tab to 15 but leaves Left as it is. Ctrl+Alt with a letter gives nothing, since
  // Windows reports AltGr that way and the typed character follows by itself.
  const std::vector<Case> cases{
      {0x0D, none, true, keys::Enter},
      {0x1B, none, true, keys::Esc},
      {0x08, none, true, keys::Backspace},
      {0x09, none, true, keys::Tab},
      {0x09, shift, true, KeyText::extended(15)},
      {'A', ctrl, true, KeyText::character(1)},
      {'Z', ctrlShift, true, KeyText::character(26)},
      {'H', ctrl, true, KeyText::character(8)},
      {0x70, none, true, keys::F1},
      {0x79, none, true, keys::F10},  // comes as WM_SYSKEYDOWN
      {0x7B, none, true, keys::F12},
      {0x70, shift, true, KeyText::extended(84)},
      {0x70, ctrl, true, KeyText::extended(94)},
      {0x70, ctrlAlt, true, KeyText::extended(104)},
      {0x26, none, true, keys::Up},
      {0x28, none, true, keys::Down},
      {0x25, shift, true, keys::Left},
      {0x27, none, true, keys::Right},
      {0x24, none, true, keys::Home},
      {0x23, none, true, keys::End},
      {0x21, none, true, keys::PgUp},
      {0x22, none, true, keys::PgDn},
      {0x2D, none, true, keys::Ins},
      {0x2E, none, true, keys::Del},
      {0x25, ctrl, true, KeyText::extended(115)},
      // The keypad is the cursor block with Num Lock off; with it on its digits are characters.
      {0x68, none, false, keys::Up},
      {0x62, none, false, keys::Down},
      {0x6E, none, false, keys::Del},
      {0x68, none, true, std::nullopt},
      {0x65, none, false, std::nullopt},
      // Letters, digits and the space come as characters; Shift and Print Screen have no code.
      {'J', none, true, std::nullopt},
      {'J', shift, true, std::nullopt},
      {'J', ctrlAlt, true, std::nullopt},
      {0x20, none, true, std::nullopt},
      {0x10, shift, true, std::nullopt},
      {0x2C, none, true, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyTextForVirtualKey(c.virtualKey, c.held, c.numLock), c.expected)
        << "virtual key " << c.virtualKey;
  }
}

TEST(WindowsKeyMapTest, CharactersInCodePage437AndNoControlCodes) {
  struct Case {
    // One UTF-16 unit, as a window receives it. A character beyond 0xFFFF comes as two units, and
    // neither half has a meaning alone.
    std::uint32_t unit;
    std::optional<KeyText> expected;
  };
  // Enter, Esc, Backspace and Ctrl+A also reach a window as the characters 13, 27, 8 and 1.
  // keyTextForVirtualKey has already answered those presses, so taking the characters too would
  // give the program each key twice.
  const std::vector<Case> cases{
      {'7', KeyText::character('7')},
      {'j', KeyText::character('j')},
      {' ', KeyText::character(' ')},
      {0x00E9, KeyText::character(0x82)},  // é
      {0x00FC, KeyText::character(0x81)},  // ü
      {13, std::nullopt},
      {27, std::nullopt},
      {8, std::nullopt},
      {1, std::nullopt},
      {0x20AC, std::nullopt},  // €: not in the code page
      {0xD83D, std::nullopt},  // half of a surrogate pair
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyTextForCharacter(c.unit), c.expected) << "unit " << c.unit;
  }
}

TEST(WindowsKeyMapTest, TheWindowsOwnKeys) {
  struct Case {
    std::uint32_t virtualKey;
    HeldModifiers held;
    // Nothing here means that the key is not the window's own, so it can still be one for the
    // program: Ctrl+F1 is no command, and keyTextForVirtualKey gives 94 for it.
    std::optional<HostCommand> expected;
  };
  // The modifiers must match exactly. Ctrl+F12 (0x7B) is Faster, but adding Shift or Alt makes it
  // no command, and Enter needs Alt to switch the full screen.
  const std::vector<Case> cases{
      {0x0D, alt, HostCommand::ToggleFullScreen},
      {0x0D, none, std::nullopt},
      {0x0D, ctrl, std::nullopt},
      {0x7A, ctrl, HostCommand::Slower},
      {0x7B, ctrl, HostCommand::Faster},
      {0x74, ctrl, HostCommand::KeepPicture},
      {0x75, ctrl, HostCommand::KeepRecipe},
      {0x7B, none, std::nullopt},
      {0x7B, ctrlShift, std::nullopt},
      {0x7B, ctrlAlt, std::nullopt},
      {0x70, ctrl, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hostCommandForVirtualKey(c.virtualKey, c.held), c.expected)
        << "virtual key " << c.virtualKey;
  }
}

}  // namespace
}  // namespace pluvaro
