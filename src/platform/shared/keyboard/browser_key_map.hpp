#pragma once
// How a web page's keydown events become PC key texts or the page's own actions. A browser names
// every key in the event's `key` (the character it types, or a name such as "F1", "ArrowUp" or
// "Enter"); the keypad's keys are named by what they do, digits with Num Lock on and the cursor
// keys with it off, so the keypad needs nothing of its own here.
#include <optional>
#include <string_view>

#include "services/keys.hpp"

namespace pluvaro {

// A keydown event as the browser reports it.
struct BrowserKey {
  std::string_view key;  // KeyboardEvent.key, UTF-8
  bool shift = false, ctrl = false, alt = false, meta = false;
};

// The page's own keys; the program never sees them.
enum class PageAction {
  None,
  ToggleFullscreen,  // Alt+Enter
  Slower,            // Ctrl+F11: the emulated PC one step slower
  Faster,            // Ctrl+F12: one step faster
  KeepPicture,       // Ctrl+F5: download the screen as a PNG
};

struct KeyMeaning {
  std::optional<KeyText> text;  // for the program
  PageAction action = PageAction::None;
  // Whether the page takes the key: the browser's own action of it is then prevented.
  bool taken() const { return text.has_value() || action != PageAction::None; }
};

KeyMeaning meaningOf(const BrowserKey& press);

}  // namespace pluvaro
