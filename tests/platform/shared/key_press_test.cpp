// What a key press means on every host: a host key, or the PC key text for the program.
#include "platform/shared/keyboard/key_press.hpp"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace pluvaro {
namespace {

constexpr HeldModifiers none{}, shift{.shift = true}, ctrl{.ctrl = true}, alt{.alt = true},
    ctrlShift{.shift = true, .ctrl = true}, ctrlAlt{.ctrl = true, .alt = true},
    all{.shift = true, .ctrl = true, .alt = true};

std::string describe(const KeyPress& press) {
  const std::string key = std::visit(
      [](auto key) {
        if constexpr (std::is_same_v<decltype(key), LetterKey>) {
          return "letter " + std::to_string(key.fromA);
        } else {
          return std::to_string(static_cast<int>(key));
        }
      },
      press.key);
  return "key " + std::to_string(press.key.index()) + ":" + key +
         (press.held.shift ? " shift" : "") + (press.held.ctrl ? " ctrl" : "") +
         (press.held.alt ? " alt" : "") + (press.numLock ? " numlock" : "");
}

TEST(KeyPressTest, EveryKindOfKeyGivesItsPcTextOrItsHostCommand) {
  struct Case {
    KeyPress press;
    std::optional<KeyText> text;
    std::optional<HostCommand> command = std::nullopt;
  };
  const std::vector<Case> cases{
      // Enter, Esc and Backspace give their codes whatever is held; Shift makes Tab extended.
      {{ControlKey::Enter, ctrlShift}, keys::Enter},
      {{ControlKey::Esc, all}, keys::Esc},
      {{ControlKey::Backspace, ctrl}, keys::Backspace},
      {{ControlKey::Tab, alt}, keys::Tab},
      {{ControlKey::Tab, shift}, KeyText::extended(15)},
      {{ControlKey::Tab, all}, KeyText::extended(15)},
      // Ctrl+letter, with Shift too; the letter's character is typed text, also with AltGr.
      {{LetterKey{0}, ctrl}, KeyText::character(1)},
      {{LetterKey{25}, ctrlShift}, KeyText::character(26)},
      {{LetterKey{9}, none}, std::nullopt},
      {{LetterKey{9}, shift}, std::nullopt},
      {{LetterKey{9}, ctrlAlt}, std::nullopt},
      {{LetterKey{26}, ctrl}, std::nullopt},
      // The keys without a character, Alt before Ctrl before Shift.
      {{NamedKey::F1, none}, keys::F1},
      {{NamedKey::F12, shift}, KeyText::extended(136)},
      {{NamedKey::F1, ctrlAlt}, KeyText::extended(104)},
      {{NamedKey::Delete, ctrlShift}, KeyText::extended(147)},
      // The host keys: Alt+Enter with anything else held, the function keys with Ctrl alone.
      {{ControlKey::Enter, alt}, std::nullopt, HostCommand::ToggleFullScreen},
      {{ControlKey::Enter, all}, std::nullopt, HostCommand::ToggleFullScreen},
      {{NamedKey::F11, ctrl}, std::nullopt, HostCommand::Slower},
      {{NamedKey::F12, ctrl}, std::nullopt, HostCommand::Faster},
      {{NamedKey::F5, ctrl}, std::nullopt, HostCommand::KeepPicture},
      {{NamedKey::F6, ctrl}, std::nullopt, HostCommand::KeepRecipe},
      {{NamedKey::F6, ctrl, false}, std::nullopt, HostCommand::KeepRecipe},
      // ... and with Shift or Alt as well they are the program's.
      {{NamedKey::F12, ctrlShift}, KeyText::extended(138)},
      {{NamedKey::F5, ctrlAlt}, KeyText::extended(108)},
      {{NamedKey::F11, alt}, KeyText::extended(139)},
      {{NamedKey::F7, ctrl}, KeyText::extended(100)},
      {{LetterKey{4}, alt}, std::nullopt},
      // The keypad is the cursor block with Num Lock off (with the modifiers held), and types
      // its characters as text with it on.
      {{KeypadKey::Digit7, none, false}, keys::Home},
      {{KeypadKey::Digit0, none, false}, keys::Ins},
      {{KeypadKey::Digit3, none, false}, keys::PgDn},
      {{KeypadKey::Period, none, false}, keys::Del},
      {{KeypadKey::Digit4, ctrl, false}, KeyText::extended(115)},
      {{KeypadKey::Digit5, none, false}, std::nullopt},
      {{KeypadKey::Digit8, none, true}, std::nullopt},
      {{KeypadKey::Period, ctrl, true}, std::nullopt},
  };
  for (const Case& c : cases) {
    const KeyMeaning meaning = meaningOfPress(c.press);
    EXPECT_EQ(meaning.text, c.text) << describe(c.press);
    EXPECT_EQ(meaning.command, c.command) << describe(c.press);
  }
}

// Over every key the hosts name and every combination of modifiers: the host keys are exactly
// Alt+Enter and Ctrl alone with F5, F6, F11 and F12, and none of them gives the program a text.
TEST(KeyPressTest, OnlyTheHostKeysGiveCommandsAndTheyNeverReachTheProgram) {
  std::vector<PcKey> keys{ControlKey::Enter, ControlKey::Esc, ControlKey::Backspace,
                          ControlKey::Tab};
  for (std::uint8_t letter = 0; letter < 26; ++letter) keys.emplace_back(LetterKey{letter});
  for (int named = 0; named <= static_cast<int>(NamedKey::Delete); ++named) {
    keys.emplace_back(static_cast<NamedKey>(named));
  }
  for (int keypad = 0; keypad <= static_cast<int>(KeypadKey::Period); ++keypad) {
    keys.emplace_back(static_cast<KeypadKey>(keypad));
  }
  int commands = 0;
  for (const PcKey& key : keys) {
    for (int held = 0; held < 8; ++held) {
      for (const bool numLock : {false, true}) {
        const KeyPress press{
            .key = key,
            .held = {.shift = (held & 1) != 0, .ctrl = (held & 2) != 0, .alt = (held & 4) != 0},
            .numLock = numLock};
        const KeyMeaning meaning = meaningOfPress(press);
        if (!meaning.command) continue;
        ++commands;
        EXPECT_FALSE(meaning.text) << describe(press);
        const bool altEnter = key == PcKey{ControlKey::Enter} && press.held.alt;
        const bool ctrlFunctionKey = press.held.ctrl && !press.held.alt && !press.held.shift;
        EXPECT_TRUE(altEnter || ctrlFunctionKey) << describe(press);
      }
    }
  }
  // Alt+Enter with four combinations of Shift and Ctrl, four function keys with Ctrl: each with
  // Num Lock on and off.
  EXPECT_EQ(commands, (4 + 4) * 2);
}

}  // namespace
}  // namespace pluvaro
