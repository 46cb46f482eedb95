#pragma once
// How the window's keyboard events become PC key texts. Characters arrive as SDL text input and
// are converted to code page 437; the keys without a character (and Enter, Esc, Backspace, Tab,
// Ctrl+letter, which SDL gives no text for) arrive as key presses with their PC codes.
#include <SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "services/keys.hpp"

namespace pluvaro {

// The key text of a key press, or nothing when the key gives its character as text input or has
// no PC code. `modifiers` is the SDL_Keymod state of the press.
std::optional<KeyText> keyTextForKeyPress(SDL_Keycode key, std::uint16_t modifiers);

// The window's own keys, which never reach the program.
enum class WindowKey : std::uint8_t {
  None,
  FullscreenToggle,  // Alt+Enter
  Slower,            // Ctrl+F11: the emulated PC one step slower
  Faster,            // Ctrl+F12: one step faster
  KeepPicture,       // Ctrl+F5: the screen written to the pictures folder
  KeepRecipe,        // Ctrl+F6: the same, and beside it the recipe that draws it again
};
WindowKey windowKeyFor(SDL_Keycode key, std::uint16_t modifiers);

// The characters of typed text (UTF-8) as code page 437 key texts, in order; characters that the
// code page lacks and malformed bytes are dropped.
std::vector<KeyText> typedKeys(std::string_view utf8);

}  // namespace pluvaro
