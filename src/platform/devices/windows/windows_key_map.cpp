#include "platform/devices/windows/windows_key_map.hpp"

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
constexpr std::uint32_t F1 = 0x70, F12 = 0x7B;
}  // namespace vk

// The keys that arrive as presses, apart from the letters, the function keys and the keypad's
// digits, whose codes run in the order of the PC's names for them.
struct NamedVirtualKey {
  std::uint32_t key;
  PcKey name;
};

constexpr std::array<NamedVirtualKey, 15> namedKeys{{
    {vk::Return, ControlKey::Enter},
    {vk::Escape, ControlKey::Esc},
    {vk::Back, ControlKey::Backspace},
    {vk::Tab, ControlKey::Tab},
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
    {vk::Decimal, KeypadKey::Period},
}};

// The PC's name of the key, or nothing for a key that the PC has no code for.
std::optional<PcKey> pcKeyOf(std::uint32_t virtualKey) {
  if (virtualKey >= vk::A && virtualKey <= vk::Z) {
    return LetterKey{static_cast<std::uint8_t>(virtualKey - vk::A)};
  }
  if (virtualKey >= vk::F1 && virtualKey <= vk::F12) {
    return static_cast<NamedKey>(virtualKey - vk::F1);
  }
  if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad9) {
    return static_cast<KeypadKey>(virtualKey - vk::Numpad0);
  }
  for (const NamedVirtualKey& named : namedKeys) {
    if (named.key == virtualKey) return named.name;
  }
  return std::nullopt;
}

KeyMeaning meaningOfVirtualKey(std::uint32_t virtualKey, HeldModifiers held, bool numLock) {
  const std::optional<PcKey> name = pcKeyOf(virtualKey);
  if (!name) return {};
  return meaningOfPress({.key = *name, .held = held, .numLock = numLock});
}

}  // namespace

std::optional<HostCommand> hostCommandForVirtualKey(std::uint32_t virtualKey, HeldModifiers held) {
  // Num Lock changes no host key.
  return meaningOfVirtualKey(virtualKey, held, true).command;
}

std::optional<KeyText> keyTextForVirtualKey(std::uint32_t virtualKey, HeldModifiers held,
                                            bool numLock) {
  return meaningOfVirtualKey(virtualKey, held, numLock).text;
}

std::optional<KeyText> keyTextForCharacter(std::uint32_t utf16Unit) {
  // Control codes come from the key presses; surrogates are never in code page 437.
  if (utf16Unit < 0x20 || utf16Unit == 0x7F || (utf16Unit >= 0xD800 && utf16Unit <= 0xDFFF)) {
    return std::nullopt;
  }
  if (const std::optional<std::uint8_t> code = cp437FromUnicode(static_cast<char32_t>(utf16Unit))) {
    return KeyText::character(*code);
  }
  return std::nullopt;
}

}  // namespace pluvaro
