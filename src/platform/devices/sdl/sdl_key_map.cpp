/*
 * Turns SDL keyboard events into the PC's terms along two paths. A key press is first given a PC
 * key name and then, with its modifiers, a shared meaning, from which one function takes the host
 * command and another the key text. Typed text skips the names and is converted character by
 * character to code page 437. No state is kept between calls, so the order of events matters only
 * to the caller.
 */
#include "platform/devices/sdl/sdl_key_map.hpp"

#include <SDL_keyboard.h>

#include <array>

#include "platform/shared/keyboard/key_press.hpp"
#include "platform/shared/keyboard/utf8_decoder.hpp"
#include "services/codepage437.hpp"

namespace pluvaro {
namespace {

// The keyboard's keys that arrive as presses (the letters apart).
struct NamedSdlKey {
  SDL_Keycode key;
  PcKey name;
};

// The size has to match the rows: with fewer rows the spare entries would hold key 0, which is
// SDLK_UNKNOWN, and an unknown key would then be found here.
constexpr std::array<NamedSdlKey, 38> namedKeys{{
    {SDLK_RETURN, ControlKey::Enter},
    {SDLK_KP_ENTER, ControlKey::Enter},
    {SDLK_ESCAPE, ControlKey::Esc},
    {SDLK_BACKSPACE, ControlKey::Backspace},
    {SDLK_TAB, ControlKey::Tab},
    {SDLK_F1, NamedKey::F1},
    {SDLK_F2, NamedKey::F2},
    {SDLK_F3, NamedKey::F3},
    {SDLK_F4, NamedKey::F4},
    {SDLK_F5, NamedKey::F5},
    {SDLK_F6, NamedKey::F6},
    {SDLK_F7, NamedKey::F7},
    {SDLK_F8, NamedKey::F8},
    {SDLK_F9, NamedKey::F9},
    {SDLK_F10, NamedKey::F10},
    {SDLK_F11, NamedKey::F11},
    {SDLK_F12, NamedKey::F12},
    {SDLK_HOME, NamedKey::Home},
    {SDLK_UP, NamedKey::Up},
    {SDLK_PAGEUP, NamedKey::PageUp},
    {SDLK_LEFT, NamedKey::Left},
    {SDLK_RIGHT, NamedKey::Right},
    {SDLK_END, NamedKey::End},
    {SDLK_DOWN, NamedKey::Down},
    {SDLK_PAGEDOWN, NamedKey::PageDown},
    {SDLK_INSERT, NamedKey::Insert},
    {SDLK_DELETE, NamedKey::Delete},
    {SDLK_KP_0, KeypadKey::Digit0},
    {SDLK_KP_1, KeypadKey::Digit1},
    {SDLK_KP_2, KeypadKey::Digit2},
    {SDLK_KP_3, KeypadKey::Digit3},
    {SDLK_KP_4, KeypadKey::Digit4},
    {SDLK_KP_5, KeypadKey::Digit5},
    {SDLK_KP_6, KeypadKey::Digit6},
    {SDLK_KP_7, KeypadKey::Digit7},
    {SDLK_KP_8, KeypadKey::Digit8},
    {SDLK_KP_9, KeypadKey::Digit9},
    {SDLK_KP_PERIOD, KeypadKey::Period},
}};

// The PC's name of the key, or nothing for a key that the PC has no code for.
std::optional<PcKey> pcKeyOf(SDL_Keycode key) {
  // SDL's letter keycodes run without gaps from SDLK_a and stay the same with Shift held, so
  // SDLK_c gives letter 2 in either case.
  if (key >= SDLK_a && key <= SDLK_z) return LetterKey{static_cast<std::uint8_t>(key - SDLK_a)};
  for (const NamedSdlKey& named : namedKeys) {
    if (named.key == key) return named.name;
  }
  return std::nullopt;
}

KeyMeaning meaningOfKeyPress(SDL_Keycode key, std::uint16_t modifiers) {
  const std::optional<PcKey> name = pcKeyOf(key);
  if (!name) return {};
  // The shift, ctrl and alt masks each cover the left and the right key, so either one counts as
  // held. KMOD_NUM is the state of the lock, not a held key.
  return meaningOfPress({.key = *name,
                         .held = {.shift = (modifiers & KMOD_SHIFT) != 0,
                                  .ctrl = (modifiers & KMOD_CTRL) != 0,
                                  .alt = (modifiers & KMOD_ALT) != 0},
                         .numLock = (modifiers & KMOD_NUM) != 0});
}

}  // namespace

std::optional<HostCommand> hostCommandFor(SDL_Keycode key, std::uint16_t modifiers) {
  return meaningOfKeyPress(key, modifiers).command;
}

std::optional<KeyText> keyTextForKeyPress(SDL_Keycode key, std::uint16_t modifiers) {
  return meaningOfKeyPress(key, modifiers).text;
}

std::vector<KeyText> typedKeys(std::string_view utf8) {
  std::vector<KeyText> keys;
  Utf8Decoder decoder(utf8);
  while (const std::optional<char32_t> character = decoder.next()) {
    // The bytes C3 A9, for example, decode to U+00E9 and become code 0x82. A character without a
    // code is skipped and the rest of the text still goes through.
    if (const std::optional<std::uint8_t> code = cp437FromUnicode(*character)) {
      keys.push_back(KeyText::character(*code));
    }
  }
  return keys;
}

}  // namespace pluvaro
