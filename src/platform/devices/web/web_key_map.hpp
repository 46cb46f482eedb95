#pragma once
// How a web page's keydown events become PC key texts or the page's host keys. A browser names
// every key in the event's `key` (the character it types, or a name such as "F1", "ArrowUp" or
// "Enter"); the keypad's keys are named by what they do, digits with Num Lock on and the cursor
// keys with it off, so the keypad needs nothing of its own here. A plain function over the
// event's fields, so that the map is tested on any system.
#include <string_view>

#include "platform/shared/keyboard/key_press.hpp"

namespace pluvaro {

// A keydown event as the browser reports it.
struct BrowserKey {
  std::string_view key;  // KeyboardEvent.key, UTF-8
  bool shift = false, ctrl = false, alt = false, meta = false;
};

// The key's text for the program, or one of the page's host keys (Ctrl+F5 downloads the screen
// as a PNG, Ctrl+F6 the PNG and its recipe); the page takes the key, and the browser's own action
// of it is prevented, when the meaning meansAnything().
KeyMeaning meaningOf(const BrowserKey& press);

}  // namespace pluvaro
