/*
 * Turns SDL key presses and typed text into PC key texts, and picks out the combinations meant for
 * the host. One key can raise both a key press and a text input event, so keyTextForKeyPress
 * returns nothing for a key whose character comes as text, and typedKeys delivers that character;
 * answering in both would type it twice. hostCommandFor is a separate test that keyTextForKeyPress
 * does not consult, so a caller has to ask it first: otherwise Ctrl+F5 is looked up like any other
 * function key. No state is kept between calls.
 */
#include "platform/devices/sdl/sdl_key_map.hpp"

#include <SDL_keyboard.h>

#include <array>

#include "platform/shared/keyboard/pc_extended_keys.hpp"
#include "platform/shared/keyboard/utf8_decoder.hpp"
#include "services/codepage437.hpp"

namespace pluvaro {
namespace {

// The keyboard's keys without a character.
struct NamedSdlKey {
  SDL_Keycode key;
  NamedKey name;
};

// The size has to match the number of entries: a spare one would be zero-filled, and its key 0 is
// SDLK_UNKNOWN, which would then match keys SDL cannot identify.
constexpr std::array<NamedSdlKey, 22> namedKeys{{
    {SDLK_F1, NamedKey::F1},         {SDLK_F2, NamedKey::F2},
    {SDLK_F3, NamedKey::F3},         {SDLK_F4, NamedKey::F4},
    {SDLK_F5, NamedKey::F5},         {SDLK_F6, NamedKey::F6},
    {SDLK_F7, NamedKey::F7},         {SDLK_F8, NamedKey::F8},
    {SDLK_F9, NamedKey::F9},         {SDLK_F10, NamedKey::F10},
    {SDLK_F11, NamedKey::F11},       {SDLK_F12, NamedKey::F12},
    {SDLK_HOME, NamedKey::Home},     {SDLK_UP, NamedKey::Up},
    {SDLK_PAGEUP, NamedKey::PageUp}, {SDLK_LEFT, NamedKey::Left},
    {SDLK_RIGHT, NamedKey::Right},   {SDLK_END, NamedKey::End},
    {SDLK_DOWN, NamedKey::Down},     {SDLK_PAGEDOWN, NamedKey::PageDown},
    {SDLK_INSERT, NamedKey::Insert}, {SDLK_DELETE, NamedKey::Delete},
}};

// With Num Lock off the keypad's digit keys are the cursor block (with it on they type digits,
// which arrive as text input).
SDL_Keycode cursorKeyOfKeypad(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_7:
      return SDLK_HOME;
    case SDLK_KP_8:
      return SDLK_UP;
    case SDLK_KP_9:
      return SDLK_PAGEUP;
    case SDLK_KP_4:
      return SDLK_LEFT;
    case SDLK_KP_6:
      return SDLK_RIGHT;
    case SDLK_KP_1:
      return SDLK_END;
    case SDLK_KP_2:
      return SDLK_DOWN;
    case SDLK_KP_3:
      return SDLK_PAGEDOWN;
    case SDLK_KP_0:
      return SDLK_INSERT;
    case SDLK_KP_PERIOD:
      return SDLK_DELETE;
    default:
      return key;
  }
}

std::optional<KeyText> extendedKeyText(SDL_Keycode key, std::uint16_t modifiers) {
  for (const NamedSdlKey& named : namedKeys) {
    if (named.key != key) continue;
    return extendedKeyText(named.name, {.shift = (modifiers & KMOD_SHIFT) != 0,
                                        .ctrl = (modifiers & KMOD_CTRL) != 0,
                                        .alt = (modifiers & KMOD_ALT) != 0});
  }
  return std::nullopt;
}

}  // namespace

std::optional<HostCommand> hostCommandFor(SDL_Keycode key, std::uint16_t modifiers) {
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0) {
    return HostCommand::ToggleFullScreen;
  }
  // Exactly Ctrl is wanted here, either the left or the right one. Ctrl+Shift+F5 is therefore no
  // host command, while Num Lock and Caps Lock make no difference.
  if ((modifiers & KMOD_CTRL) == 0 || (modifiers & (KMOD_ALT | KMOD_SHIFT)) != 0) {
    return std::nullopt;
  }
  switch (key) {
    case SDLK_F11:
      return HostCommand::Slower;
    case SDLK_F12:
      return HostCommand::Faster;
    case SDLK_F5:
      return HostCommand::KeepPicture;
    case SDLK_F6:
      return HostCommand::KeepRecipe;
    default:
      return std::nullopt;
  }
}

std::optional<KeyText> keyTextForKeyPress(SDL_Keycode key, std::uint16_t modifiers) {
  // This comes before the lookups so that a keypad key finds the cursor key's entry. With Num Lock
  // on, keypad 7 stays SDLK_KP_7, matches nothing below and yields no key text.
  if ((modifiers & KMOD_NUM) == 0) key = cursorKeyOfKeypad(key);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return keys::Enter;
    case SDLK_ESCAPE:
      return keys::Esc;
    case SDLK_BACKSPACE:
      return keys::Backspace;
    case SDLK_TAB:
      return (modifiers & KMOD_SHIFT) ? KeyText::extended(15) : keys::Tab;
    default:
      break;
  }
  // Ctrl+letter gives the control codes 1 to 26 (SDL gives no text input for them). With Alt
  // held as well it is AltGr on some systems, which types a character of its own.
  if (key >= SDLK_a && key <= SDLK_z && (modifiers & KMOD_CTRL) && !(modifiers & KMOD_ALT)) {
    // SDL's letter keycodes are consecutive, so Ctrl+C gives 99 - 97 + 1 = 3.
    return KeyText::character(static_cast<std::uint8_t>(key - SDLK_a + 1));
  }
  return extendedKeyText(key, modifiers);
}

std::vector<KeyText> typedKeys(std::string_view utf8) {
  std::vector<KeyText> keys;
  Utf8Decoder decoder(utf8);
  // The condition tests whether there is a character, not its value, so a character the code page
  // lacks is skipped without ending the loop.
  while (const std::optional<char32_t> character = decoder.next()) {
    if (const std::optional<std::uint8_t> code = cp437FromUnicode(*character)) {
      keys.push_back(KeyText::character(*code));
    }
  }
  return keys;
}

}  // namespace pluvaro
