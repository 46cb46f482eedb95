#pragma once
// How the keyboard messages of a Win32 window become PC key texts: characters arrive as WM_CHAR
// (UTF-16) and are converted to code page 437; the keys without a character, and Enter, Esc,
// Backspace, Tab and Ctrl+letter, are taken from the key presses (WM_KEYDOWN, WM_SYSKEYDOWN)
// with their PC codes, and their WM_CHAR control codes are ignored. This map names the presses'
// keys for the meaning that every host shares (platform/shared/keyboard/key_press.hpp). Plain
// functions over the virtual-key codes, so that the map is tested on any system.
#include <cstdint>
#include <optional>

#include "platform/shared/keyboard/key_press.hpp"

namespace pluvaro {

// The host's own keys (all of HostCommand's), which never reach the program.
std::optional<HostCommand> hostCommandForVirtualKey(std::uint32_t virtualKey, HeldModifiers held);

// The key text of a key press of `virtualKey`, or nothing when the key types its character
// through WM_CHAR, has no PC code or is a host key. `numLock` is the Num Lock state (the keypad's
// digits are the cursor block while it is off).
std::optional<KeyText> keyTextForVirtualKey(std::uint32_t virtualKey, HeldModifiers held,
                                            bool numLock);

// The key text of a WM_CHAR character (a UTF-16 unit): printable characters in code page 437;
// nothing for control codes (taken from the key press) and for what the code page lacks.
std::optional<KeyText> keyTextForCharacter(std::uint32_t utf16Unit);

}  // namespace pluvaro
