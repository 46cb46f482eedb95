#pragma once
// How the terminal's input becomes PC key texts: curses key codes (function keys with their
// modifiers, the cursor block, Backspace, keypad Enter), which this map names for the meaning that
// every host shares (platform/shared/keyboard/key_press.hpp), and typed characters, converted to
// code page 437.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/shared/pacing/host_command.hpp"
#include "services/keys.hpp"

namespace pluvaro {

// The key code of Alt+Enter, which no terminal's description names: one beyond the codes that
// curses gives the keys of a description (the function keys, and the extended names from
// KEY_MAX on).
inline constexpr int altEnterKeyCode = 0x7000;

// The terminal's host keys, which never reach the program: Ctrl+F11 and Ctrl+F12 for the speed,
// Ctrl+F5 to keep the screen as a picture, Ctrl+F6 with its recipe (which curses reports as
// function keys 35, 36, 29 and 30 in xterm-like terminals), and Alt+Enter, which changes nothing
// in a terminal; nothing for any other key.
std::optional<HostCommand> hostCommandFor(int keyCode);

// The key text of a curses key code (KEY_F(1), KEY_UP, ...), or nothing for a host key or a key
// the PC has no code for.
std::optional<KeyText> keyTextForCursesKey(int keyCode);

// A sequence of bytes that a terminal sends for a key, and the curses key code it is read as.
struct TerminalKeySequence {
  std::string bytes;
  int code = 0;
};

// The key sequences that a terminal type's description may lack, for curses to learn those it
// does not know (define_key), so that such a key is read as the key and not as Esc and the
// characters after it: the function keys with Shift, Ctrl, Ctrl+Shift or Alt in the
// modifier-encoded forms of xterm, foot, WezTerm and tmux (CSI 15 ; 5 ~ for Ctrl+F5, CSI 1 ; 5 P
// for Ctrl+F1), as function keys 13 to 60 in the order of xterm's description; Ctrl+F1 to
// Ctrl+F12 as rxvt sends them (CSI 15 ^); and Alt+Enter as Esc followed by Enter.
std::vector<TerminalKeySequence> extraKeySequences();

// The key text of a typed character (a Unicode character; the control codes 1 to 31 as typed,
// 127 as Backspace), or nothing when code page 437 lacks it.
std::optional<KeyText> keyTextForTypedCharacter(char32_t character);

}  // namespace pluvaro
