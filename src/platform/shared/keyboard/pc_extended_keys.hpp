#pragma once
// The keys without a character and their PC extended codes, plain and with Shift, Ctrl or Alt:
// one table for every host, each of which only names its own keyboard's keys.
#include <array>
#include <cstddef>
#include <cstdint>

#include "services/keys.hpp"

namespace pluvaro {

enum class NamedKey : std::uint8_t {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Home,
  Up,
  PageUp,
  Left,
  Right,
  End,
  Down,
  PageDown,
  Insert,
  Delete,
};

struct HeldModifiers {
  bool shift = false, ctrl = false, alt = false;
};

// The key's text with the modifiers held; the PC's keyboard gives Alt precedence over Ctrl, and
// Ctrl over Shift.
KeyText extendedKeyText(NamedKey key, HeldModifiers held);

}  // namespace pluvaro
