#pragma once
// What Enter does with a field's entry: the check that decides whether it is taken, and where
// its value goes when it is. An entry that fails its check is simply not taken.
#include <string_view>

#include "config/settings.hpp"
#include "services/machine.hpp"

namespace pluvaro {

// The outcome of a field's check: whether the entry passed, and the number it reads as (0 when
// it holds none; flags are taken as typed and need no number).
struct EntryCheck {
  bool accepted = false;
  double value = 0;
};

// Checks `entryText` for `field` (1 to 7): the numbers against their bounds (both included), the
// flags for a first character "J", "j", "N" or "n".
EntryCheck checkEntry(Machine& m, int field, std::string_view entryText);

// Stores an accepted entry: the screen mode, delay, flags and border colour in the settings, the
// field count and maximum grain in their working copies.
void storeEntry(Machine& m, Configuration& c, int field, std::string_view entryText, double value);

}  // namespace pluvaro
