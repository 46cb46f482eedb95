#pragma once
// What a key press means, decided once for every host: one of the host's own keys, which never
// reach the program (Alt+Enter, Ctrl+F5, Ctrl+F6, Ctrl+F11, Ctrl+F12: see HostCommand), or the
// PC key text of a key that the hosts report as a press (Enter, Esc, Backspace, Tab and Shift+Tab,
// Ctrl+letter, the keys without a character, the keypad). A host's key map only names its own
// keyboard's keys in these terms; the characters that a host reports as typed text are its own.
#include <cstdint>
#include <optional>
#include <variant>

#include "platform/shared/keyboard/pc_extended_keys.hpp"
#include "platform/shared/pacing/host_command.hpp"
#include "services/keys.hpp"

namespace pluvaro {

// The keys that type a control code of their own, whatever modifiers are held: Enter 13 (the
// keypad's Enter too), Esc 27, Backspace 8 and Tab 9 (Shift+Tab is a key without a character).
enum class ControlKey : std::uint8_t { Enter, Esc, Backspace, Tab };

// A letter key, 0 for A to 25 for Z. Its character is the host's typed text; with Ctrl it types
// the control codes 1 to 26.
struct LetterKey {
  std::uint8_t fromA;
  bool operator==(const LetterKey&) const = default;
};

// The letter key that types `character`, A to Z in either case; nothing for any other character.
std::optional<LetterKey> letterKeyOf(char32_t character);

// The numeric keypad's digit keys, in the order of their digits, and its period key. With Num
// Lock on they type their characters, which are the host's typed text; with it off they are the
// cursor block.
enum class KeypadKey : std::uint8_t {
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Period,
};

using PcKey = std::variant<ControlKey, LetterKey, NamedKey, KeypadKey>;

struct KeyPress {
  PcKey key;
  HeldModifiers held{};
  bool numLock = true;  // only the keypad's keys read it
};

// At most one of the two: a host key gives its command and no text.
struct KeyMeaning {
  std::optional<KeyText> text;  // for the program
  std::optional<HostCommand> command;
  // Whether the key means anything to the program or the host.
  bool meansAnything() const { return text.has_value() || command.has_value(); }
};

KeyMeaning meaningOfPress(const KeyPress& press);

}  // namespace pluvaro
