#pragma once
// The screen saver's one choice that is no setting of the program, and so not in pluvaro.cfg
// (whose seven records the program alone defines): whether the saver begins at a picture chosen
// at random rather than at the first. Kept per user as the DWORD BeginAtRandom under
// HKEY_CURRENT_USER\Software\Pluvaro, which the settings dialog writes.
namespace pluvaro {

// The choice; true when it has never been made (no value, or not a DWORD).
bool beginAtRandom();

// Stores the choice; false when the registry refuses it.
bool storeBeginAtRandom(bool atRandom);

}  // namespace pluvaro
