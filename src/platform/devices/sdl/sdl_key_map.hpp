#pragma once
// How the window's keyboard events become PC key texts. Characters arrive as SDL text input and
// are converted to code page 437; the keys without a character (and Enter, Esc, Backspace, Tab,
// Ctrl+letter, which SDL gives no text for) arrive as key presses, which this map names for the
// meaning that every host shares (platform/shared/keyboard/key_press.hpp).
#include <SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/shared/pacing/host_command.hpp"
#include "services/keys.hpp"

namespace pluvaro {

// The key text of a key press, or nothing when the key gives its character as text input, has
// no PC code or is a host key. `modifiers` is the SDL_Keymod state of the press.
std::optional<KeyText> keyTextForKeyPress(SDL_Keycode key, std::uint16_t modifiers);

// The window's host keys (all of HostCommand's), which never reach the program; nothing for any
// other key.
std::optional<HostCommand> hostCommandFor(SDL_Keycode key, std::uint16_t modifiers);

// The characters of typed text (UTF-8) as code page 437 key texts, in order; characters that the
// code page lacks and malformed bytes are dropped.
std::vector<KeyText> typedKeys(std::string_view utf8);

}  // namespace pluvaro
