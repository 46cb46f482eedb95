#include "platform/shared/keyboard/browser_key_map.hpp"

#include <array>

#include "platform/shared/keyboard/pc_extended_keys.hpp"
#include "platform/shared/keyboard/utf8_decoder.hpp"
#include "services/codepage437.hpp"

namespace pluvaro {
namespace {

struct NamedBrowserKey {
  std::string_view key;
  NamedKey name;
};

constexpr std::array<NamedBrowserKey, 22> namedKeys{{
    {"F1", NamedKey::F1},
    {"F2", NamedKey::F2},
    {"F3", NamedKey::F3},
    {"F4", NamedKey::F4},
    {"F5", NamedKey::F5},
    {"F6", NamedKey::F6},
    {"F7", NamedKey::F7},
    {"F8", NamedKey::F8},
    {"F9", NamedKey::F9},
    {"F10", NamedKey::F10},
    {"F11", NamedKey::F11},
    {"F12", NamedKey::F12},
    {"Home", NamedKey::Home},
    {"ArrowUp", NamedKey::Up},
    {"PageUp", NamedKey::PageUp},
    {"ArrowLeft", NamedKey::Left},
    {"ArrowRight", NamedKey::Right},
    {"End", NamedKey::End},
    {"ArrowDown", NamedKey::Down},
    {"PageDown", NamedKey::PageDown},
    {"Insert", NamedKey::Insert},
    {"Delete", NamedKey::Delete},
}};

std::optional<HostCommand> hostCommandOf(const BrowserKey& press) {
  if (press.alt && press.key == "Enter") return HostCommand::ToggleFullScreen;
  if (!press.ctrl || press.alt || press.shift) return std::nullopt;
  if (press.key == "F11") return HostCommand::Slower;
  if (press.key == "F12") return HostCommand::Faster;
  if (press.key == "F5") return HostCommand::KeepPicture;
  if (press.key == "F6") return HostCommand::KeepRecipe;
  return std::nullopt;
}

// The one character that `key` types, or nothing when it names a key or holds more than one.
std::optional<char32_t> singleCharacter(std::string_view key) {
  Utf8Decoder decoder(key);
  const std::optional<char32_t> first = decoder.next();
  if (!first || decoder.next()) return std::nullopt;
  return first;
}

std::optional<KeyText> keyTextOf(const BrowserKey& press) {
  if (press.key == "Enter") return keys::Enter;
  if (press.key == "Escape") return keys::Esc;
  if (press.key == "Backspace") return keys::Backspace;
  if (press.key == "Tab") return press.shift ? KeyText::extended(15) : keys::Tab;
  for (const NamedBrowserKey& named : namedKeys) {
    if (named.key == press.key) {
      return extendedKeyText(named.name,
                             {.shift = press.shift, .ctrl = press.ctrl, .alt = press.alt});
    }
  }
  // A name of more than one character ("Shift", "Dead", "Unidentified", ...) types nothing.
  const std::optional<char32_t> character = singleCharacter(press.key);
  if (!character) return std::nullopt;
  // Ctrl+letter gives the control codes 1 to 26. Ctrl with Alt is AltGr on some systems, which
  // types the character that `key` holds.
  if (press.ctrl && !press.alt) {
    const char32_t lower =
        (*character >= U'A' && *character <= U'Z') ? *character + 32 : *character;
    if (lower >= U'a' && lower <= U'z') {
      return KeyText::character(static_cast<std::uint8_t>(lower - U'a' + 1));
    }
    return std::nullopt;
  }
  if (const std::optional<std::uint8_t> code = cp437FromUnicode(*character)) {
    return KeyText::character(*code);
  }
  return std::nullopt;
}

}  // namespace

KeyMeaning meaningOf(const BrowserKey& press) {
  // The system's own shortcuts (Cmd on a Mac, the Windows key) stay with the browser.
  if (press.meta) return {};
  if (const std::optional<HostCommand> command = hostCommandOf(press)) {
    return {.text = std::nullopt, .command = command};
  }
  return {.text = keyTextOf(press), .command = std::nullopt};
}

}  // namespace pluvaro
