#include "platform/devices/web/web_key_map.hpp"

#include <array>

#include "platform/shared/keyboard/utf8_decoder.hpp"
#include "services/codepage437.hpp"

namespace pluvaro {
namespace {

struct NamedBrowserKey {
  std::string_view key;
  PcKey name;
};

constexpr std::array<NamedBrowserKey, 26> namedKeys{{
    {"Enter", ControlKey::Enter},
    {"Escape", ControlKey::Esc},
    {"Backspace", ControlKey::Backspace},
    {"Tab", ControlKey::Tab},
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

// The one character that `key` types, or nothing when it names a key or holds more than one.
std::optional<char32_t> singleCharacter(std::string_view key) {
  Utf8Decoder decoder(key);
  const std::optional<char32_t> first = decoder.next();
  if (!first || decoder.next()) return std::nullopt;
  return first;
}

}  // namespace

KeyMeaning meaningOf(const BrowserKey& press) {
  // The system's own shortcuts (Cmd on a Mac, the Windows key) stay with the browser.
  if (press.meta) return {};
  const HeldModifiers held{.shift = press.shift, .ctrl = press.ctrl, .alt = press.alt};
  for (const NamedBrowserKey& named : namedKeys) {
    if (named.key == press.key) return meaningOfPress({.key = named.name, .held = held});
  }
  // A name of more than one character ("Shift", "Dead", "Unidentified", ...) types nothing.
  const std::optional<char32_t> character = singleCharacter(press.key);
  if (!character) return {};
  if (const std::optional<LetterKey> letter = letterKeyOf(*character)) {
    const KeyMeaning meaning = meaningOfPress({.key = *letter, .held = held});
    if (meaning.meansAnything()) return meaning;
  }
  // The browser reports a character with the modifiers held: with Ctrl it types nothing but a
  // letter's control code (above). Ctrl with Alt is AltGr on some systems, which types the
  // character that `key` holds.
  if (press.ctrl && !press.alt) return {};
  if (const std::optional<std::uint8_t> code = cp437FromUnicode(*character)) {
    return {.text = KeyText::character(*code), .command = std::nullopt};
  }
  return {};
}

}  // namespace pluvaro
