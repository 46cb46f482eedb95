#pragma once
// How the terminal's input becomes PC key texts: curses key codes (function keys, the cursor
// block, Backspace, keypad Enter), which this map names for the meaning that every host shares
// (platform/shared/keyboard/key_press.hpp), and typed characters, converted to code page 437.
#include <cstdint>
#include <optional>

#include "platform/shared/pacing/host_command.hpp"
#include "services/keys.hpp"

namespace pluvaro {

// The terminal's host keys, which never reach the program: Ctrl+F11 and Ctrl+F12 (which curses
// reports as function keys 35 and 36 in xterm-like terminals) for the speed, and Ctrl+F6
// (function key 30) to keep the screen with its recipe; nothing for any other key.
std::optional<HostCommand> hostCommandFor(int keyCode);

// The key text of a curses key code (KEY_F(1), KEY_UP, ...), or nothing for a host key or a key
// the PC has no code for.
std::optional<KeyText> keyTextForCursesKey(int keyCode);

// The key text of a typed character (a Unicode character; the control codes 1 to 31 as typed,
// 127 as Backspace), or nothing when code page 437 lacks it.
std::optional<KeyText> keyTextForTypedCharacter(char32_t character);

}  // namespace pluvaro
