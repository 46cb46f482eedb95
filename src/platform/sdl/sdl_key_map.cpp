#include "platform/sdl/sdl_key_map.hpp"

#include <SDL_keyboard.h>

#include <array>

#include "platform/sdl/utf8_decoder.hpp"
#include "services/codepage437.hpp"

namespace pluvaro {
namespace {

// The PC's extended codes of a key without a character, plain and with Shift, Ctrl or Alt.
struct ExtendedCodes {
  SDL_Keycode key;
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<ExtendedCodes, 22> extendedKeys{{
    {SDLK_F1, 59, 84, 94, 104},      {SDLK_F2, 60, 85, 95, 105},
    {SDLK_F3, 61, 86, 96, 106},      {SDLK_F4, 62, 87, 97, 107},
    {SDLK_F5, 63, 88, 98, 108},      {SDLK_F6, 64, 89, 99, 109},
    {SDLK_F7, 65, 90, 100, 110},     {SDLK_F8, 66, 91, 101, 111},
    {SDLK_F9, 67, 92, 102, 112},     {SDLK_F10, 68, 93, 103, 113},
    {SDLK_F11, 133, 135, 137, 139},  {SDLK_F12, 134, 136, 138, 140},
    {SDLK_HOME, 71, 71, 119, 151},   {SDLK_UP, 72, 72, 141, 152},
    {SDLK_PAGEUP, 73, 73, 132, 153}, {SDLK_LEFT, 75, 75, 115, 155},
    {SDLK_RIGHT, 77, 77, 116, 157},  {SDLK_END, 79, 79, 117, 159},
    {SDLK_DOWN, 80, 80, 145, 160},   {SDLK_PAGEDOWN, 81, 81, 118, 161},
    {SDLK_INSERT, 82, 82, 146, 162}, {SDLK_DELETE, 83, 83, 147, 163},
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
  for (const ExtendedCodes& codes : extendedKeys) {
    if (codes.key != key) continue;
    // The PC's keyboard gives Alt precedence over Ctrl, and Ctrl over Shift.
    if (modifiers & KMOD_ALT) return KeyText::extended(codes.alt);
    if (modifiers & KMOD_CTRL) return KeyText::extended(codes.ctrl);
    if (modifiers & KMOD_SHIFT) return KeyText::extended(codes.shift);
    return KeyText::extended(codes.plain);
  }
  return std::nullopt;
}

}  // namespace

WindowKey windowKeyFor(SDL_Keycode key, std::uint16_t modifiers) {
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0) {
    return WindowKey::FullscreenToggle;
  }
  if ((modifiers & KMOD_CTRL) == 0 || (modifiers & (KMOD_ALT | KMOD_SHIFT)) != 0) {
    return WindowKey::None;
  }
  switch (key) {
    case SDLK_F11:
      return WindowKey::Slower;
    case SDLK_F12:
      return WindowKey::Faster;
    case SDLK_F5:
      return WindowKey::KeepPicture;
    default:
      return WindowKey::None;
  }
}

std::optional<KeyText> keyTextForKeyPress(SDL_Keycode key, std::uint16_t modifiers) {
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
    return KeyText::character(static_cast<std::uint8_t>(key - SDLK_a + 1));
  }
  return extendedKeyText(key, modifiers);
}

std::vector<KeyText> typedKeys(std::string_view utf8) {
  std::vector<KeyText> keys;
  Utf8Decoder decoder(utf8);
  while (const std::optional<char32_t> character = decoder.next()) {
    if (const std::optional<std::uint8_t> code = cp437FromUnicode(*character)) {
      keys.push_back(KeyText::character(*code));
    }
  }
  return keys;
}

}  // namespace pluvaro
