#pragma once
// How the keyboard messages of a Win32 window become PC key texts: characters arrive as WM_CHAR
// (UTF-16) and are converted to code page 437; the keys without a character, and Enter, Esc,
// Backspace, Tab and Ctrl+letter, are taken from the key presses (WM_KEYDOWN, WM_SYSKEYDOWN)
// with their PC codes, and their WM_CHAR control codes are ignored. Plain functions over the
// virtual-key codes, so that the map is tested on any system.
#include <cstdint>
#include <optional>

#include "platform/shared/keyboard/pc_extended_keys.hpp"
#include "platform/shared/pacing/host_command.hpp"
#include "services/keys.hpp"

namespace pluvaro {

// The host's own keys (Alt+Enter, Ctrl+F11, Ctrl+F12, Ctrl+F5, Ctrl+F6), which never reach the
// program.
std::optional<HostCommand> hostCommandForVirtualKey(std::uint32_t virtualKey, HeldModifiers held);

// The key text of a key press of `virtualKey`, or nothing when the key types its character
// through WM_CHAR or has no PC code. `numLock` is the Num Lock state (the keypad's digits are
// the cursor block while it is off).
std::optional<KeyText> keyTextForVirtualKey(std::uint32_t virtualKey, HeldModifiers held,
                                            bool numLock);

// The key text of a WM_CHAR character (a UTF-16 unit): printable characters in code page 437;
// nothing for control codes (taken from the key press) and for what the code page lacks.
std::optional<KeyText> keyTextForCharacter(std::uint32_t utf16Unit);

}  // namespace pluvaro
