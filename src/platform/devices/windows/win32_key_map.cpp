/*
 * Pure functions without state that turn a virtual key or a UTF-16 unit into a host command or a
 * PC key text. The two key-text functions share out the keyboard: what one leaves to the other it
 * answers with nothing, so a keystroke that sends both a key press and a character counts once.
 */
#include "platform/devices/windows/win32_key_map.hpp"

#include <array>

#include "services/codepage437.hpp"

namespace pluvaro {
namespace {

// Virtual-key codes of the Win32 keyboard (winuser.h), which are fixed by Windows itself.
namespace vk {
constexpr std::uint32_t Back = 0x08, Tab = 0x09, Return = 0x0D, Escape = 0x1B;
constexpr std::uint32_t Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24;
constexpr std::uint32_t Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr std::uint32_t Insert = 0x2D, Delete = 0x2E;
constexpr std::uint32_t A = 0x41, Z = 0x5A;
constexpr std::uint32_t Numpad0 = 0x60, Numpad9 = 0x69, Decimal = 0x6E;
constexpr std::uint32_t F1 = 0x70, F5 = 0x74, F6 = 0x75, F11 = 0x7A, F12 = 0x7B;
}  // namespace vk

struct NamedVirtualKey {
  std::uint32_t key;
  NamedKey name;
};

constexpr std::array<NamedVirtualKey, 10> cursorBlock{{
    {vk::Home, NamedKey::Home},
    {vk::Up, NamedKey::Up},
    {vk::Prior, NamedKey::PageUp},
    {vk::Left, NamedKey::Left},
    {vk::Right, NamedKey::Right},
    {vk::End, NamedKey::End},
    {vk::Down, NamedKey::Down},
    {vk::Next, NamedKey::PageDown},
    {vk::Insert, NamedKey::Insert},
    {vk::Delete, NamedKey::Delete},
}};

// The keypad's keys with Num Lock off, as the cursor block: 0 Insert, 1 End, ..., 9 PageUp.
constexpr std::array<std::uint32_t, 10> keypadAsCursor{
    vk::Insert, vk::End, vk::Down, vk::Next, vk::Left, 0, vk::Right, vk::Home, vk::Up, vk::Prior};

// Keypad 7 is 0x67, so index 7 gives Home. Keypad 5 gives 0, which matches nothing later and so
// types nothing; a key outside the keypad comes back unchanged.
std::uint32_t cursorKeyOfKeypad(std::uint32_t key) {
  if (key >= vk::Numpad0 && key <= vk::Numpad9) return keypadAsCursor[key - vk::Numpad0];
  if (key == vk::Decimal) return vk::Delete;
  return key;
}

}  // namespace

// Alt+Enter is tested first and ignores Ctrl and Shift; the function keys need Ctrl alone.
std::optional<HostCommand> hostCommandForVirtualKey(std::uint32_t virtualKey, HeldModifiers held) {
  if (virtualKey == vk::Return && held.alt) return HostCommand::ToggleFullScreen;
  if (!held.ctrl || held.alt || held.shift) return std::nullopt;
  switch (virtualKey) {
    case vk::F11:
      return HostCommand::Slower;
    case vk::F12:
      return HostCommand::Faster;
    case vk::F5:
      return HostCommand::KeepPicture;
    case vk::F6:
      return HostCommand::KeepRecipe;
    default:
      return std::nullopt;
  }
}

std::optional<KeyText> keyTextForVirtualKey(std::uint32_t virtualKey, HeldModifiers held,
                                            bool numLock) {
  // With Num Lock on, the keypad codes stay as they are, match nothing below and leave the digits
  // to WM_CHAR.
  if (!numLock) virtualKey = cursorKeyOfKeypad(virtualKey);
  switch (virtualKey) {
    case vk::Return:
      return keys::Enter;
    case vk::Escape:
      return keys::Esc;
    case vk::Back:
      return keys::Backspace;
    case vk::Tab:
      return held.shift ? KeyText::extended(15) : keys::Tab;
    default:
      break;
  }
  // Ctrl+letter gives the control codes 1 to 26; with Alt as well it is AltGr, which types a
  // character of its own.
  if (virtualKey >= vk::A && virtualKey <= vk::Z && held.ctrl && !held.alt) {
    // Ctrl+C: 0x43 - 0x41 + 1 = 3.
    return KeyText::character(static_cast<std::uint8_t>(virtualKey - vk::A + 1));
  }
  if (virtualKey >= vk::F1 && virtualKey <= vk::F12) {
    // The cast needs NamedKey to number F1 to F12 as 0 to 11, in order: F5 is 0x74 - 0x70 = 4.
    return extendedKeyText(static_cast<NamedKey>(virtualKey - vk::F1), held);
  }
  for (const NamedVirtualKey& named : cursorBlock) {
    if (named.key == virtualKey) return extendedKeyText(named.name, held);
  }
  return std::nullopt;
}

std::optional<KeyText> keyTextForCharacter(std::uint32_t utf16Unit) {
  // Control codes come from the key presses; surrogates are never in code page 437.
  if (utf16Unit < 0x20 || utf16Unit == 0x7F || (utf16Unit >= 0xD800 && utf16Unit <= 0xDFFF)) {
    return std::nullopt;
  }
  // For example, é (U+00E9) is 0x82 in code page 437, while a character the page lacks falls
  // through to nothing.
  if (const std::optional<std::uint8_t> code = cp437FromUnicode(static_cast<char32_t>(utf16Unit))) {
    return KeyText::character(*code);
  }
  return std::nullopt;
}

}  // namespace pluvaro
