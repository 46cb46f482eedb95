#pragma once
// How a web page's keydown events become PC key texts or the page's host keys. A browser names
// every key in the event's `key` (the character it types, or a name such as "F1", "ArrowUp" or
// "Enter"); the keypad's keys are named by what they do, digits with Num Lock on and the cursor
// keys with it off, so the keypad needs nothing of its own here.
#include <optional>
#include <string_view>

#include "platform/shared/pacing/host_command.hpp"
#include "services/keys.hpp"

namespace pluvaro {

// A keydown event as the browser reports it.
struct BrowserKey {
  std::string_view key;  // KeyboardEvent.key, UTF-8
  bool shift = false, ctrl = false, alt = false, meta = false;
};

struct KeyMeaning {
  std::optional<KeyText> text;  // for the program
  // The page's host keys, which the program never sees: Alt+Enter, Ctrl+F11, Ctrl+F12, Ctrl+F5
  // (which downloads the screen as a PNG) and Ctrl+F6 (the PNG and its recipe).
  std::optional<HostCommand> command;
  // Whether the page takes the key: the browser's own action of it is then prevented.
  bool taken() const { return text.has_value() || command.has_value(); }
};

KeyMeaning meaningOf(const BrowserKey& press);

}  // namespace pluvaro
