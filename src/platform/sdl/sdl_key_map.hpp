#pragma once
// How the window's keyboard events become PC key texts. Characters arrive as SDL text input and
// are converted to code page 437; the keys without a character (and Enter, Esc, Backspace, Tab,
// Ctrl+letter, which SDL gives no text for) arrive as key presses with their PC codes.
#include <SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "services/keys.hpp"

namespace pluvaro {

// The key text of a key press, or nothing when the key gives its character as text input or has
// no PC code. `modifiers` is the SDL_Keymod state of the press.
std::optional<KeyText> keyTextForKeyPress(SDL_Keycode key, std::uint16_t modifiers);

// Whether the press is Alt+Enter, the window's own fullscreen toggle.
bool isFullscreenToggle(SDL_Keycode key, std::uint16_t modifiers);

// Pushes the characters of typed text (UTF-8) as code page 437 key texts; characters that the
// code page lacks and malformed bytes are dropped.
void pushTypedText(std::string_view utf8, KeyQueue& keys);

}  // namespace pluvaro
