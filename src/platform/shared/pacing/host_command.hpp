#pragma once
// The host's own keys: what a device's key map turns them into. They never reach the program;
// the paced host carries them out (PacedHost::service), the same on every device.
#include <cstdint>

namespace pluvaro {

enum class HostCommand : std::uint8_t {
  Slower,            // Ctrl+F11: the emulated PC one step slower
  Faster,            // Ctrl+F12: one step faster
  KeepPicture,       // Ctrl+F5: the screen kept as a picture
  KeepRecipe,        // Ctrl+F6: the same, and beside it the recipe that draws it again
  ToggleFullScreen,  // Alt+Enter (and a double click in the page): on devices that have one
};

// Whether a held key's repeats give the command again: the speed keys do, so that holding one
// walks the ladder; the others act once per press.
constexpr bool repeatsWhenHeld(HostCommand command) {
  return command == HostCommand::Slower || command == HostCommand::Faster;
}

}  // namespace pluvaro
