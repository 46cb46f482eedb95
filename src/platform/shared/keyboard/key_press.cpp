#include "platform/shared/keyboard/key_press.hpp"

#include <array>
#include <cstddef>

namespace pluvaro {
namespace {

constexpr std::uint8_t letterCount = 26;

// The keypad's keys with Num Lock off, in the order of KeypadKey: 5 is no key of the cursor block.
constexpr std::array<std::optional<NamedKey>, 11> keypadAsCursor{
    NamedKey::Insert, NamedKey::End,    NamedKey::Down,   NamedKey::PageDown,
    NamedKey::Left,   std::nullopt,     NamedKey::Right,  NamedKey::Home,
    NamedKey::Up,     NamedKey::PageUp, NamedKey::Delete,
};
static_assert(keypadAsCursor.size() == static_cast<std::size_t>(KeypadKey::Period) + 1);

// Alt+Enter (whatever else is held), and the function keys with Ctrl alone: Ctrl with Shift or
// Alt leaves them the program's.
std::optional<HostCommand> hostCommandOf(const KeyPress& press) {
  if (press.key == PcKey{ControlKey::Enter} && press.held.alt) {
    return HostCommand::ToggleFullScreen;
  }
  const NamedKey* named = std::get_if<NamedKey>(&press.key);
  if (named == nullptr || !press.held.ctrl || press.held.alt || press.held.shift) {
    return std::nullopt;
  }
  switch (*named) {
    case NamedKey::F11:
      return HostCommand::Slower;
    case NamedKey::F12:
      return HostCommand::Faster;
    case NamedKey::F5:
      return HostCommand::KeepPicture;
    case NamedKey::F6:
      return HostCommand::KeepRecipe;
    default:
      return std::nullopt;
  }
}

// The key text of a key that is no host key.
struct TextOfKey {
  HeldModifiers held;
  bool numLock;

  std::optional<KeyText> operator()(ControlKey key) const {
    switch (key) {
      case ControlKey::Enter:
        return keys::Enter;
      case ControlKey::Esc:
        return keys::Esc;
      case ControlKey::Backspace:
        return keys::Backspace;
      case ControlKey::Tab:
        return held.shift ? KeyText::extended(15) : keys::Tab;
    }
    return std::nullopt;
  }

  // Ctrl+letter gives the control codes 1 to 26. With Alt held as well it is AltGr on some
  // systems, which types a character of its own.
  std::optional<KeyText> operator()(LetterKey key) const {
    if (!held.ctrl || held.alt || key.fromA >= letterCount) return std::nullopt;
    return KeyText::character(static_cast<std::uint8_t>(key.fromA + 1));
  }

  std::optional<KeyText> operator()(NamedKey key) const { return extendedKeyText(key, held); }

  std::optional<KeyText> operator()(KeypadKey key) const {
    const auto index = static_cast<std::size_t>(key);
    if (numLock || index >= keypadAsCursor.size()) return std::nullopt;
    const std::optional<NamedKey> cursor = keypadAsCursor[index];
    if (!cursor) return std::nullopt;
    return extendedKeyText(*cursor, held);
  }
};

}  // namespace

std::optional<LetterKey> letterKeyOf(char32_t character) {
  const char32_t lower = (character >= U'A' && character <= U'Z') ? character + 32 : character;
  if (lower < U'a' || lower > U'z') return std::nullopt;
  return LetterKey{static_cast<std::uint8_t>(lower - U'a')};
}

KeyMeaning meaningOfPress(const KeyPress& press) {
  if (const std::optional<HostCommand> command = hostCommandOf(press)) {
    return {.text = std::nullopt, .command = command};
  }
  return {.text = std::visit(TextOfKey{.held = press.held, .numLock = press.numLock}, press.key),
          .command = std::nullopt};
}

}  // namespace pluvaro
