#pragma once
// The screen saver's settings as a Windows dialog (pluvaro.scr /c, /c:HWND and no argument): the
// seven settings in the settings form's ranges and the saver's own first-picture choice, in
// the system's message font and visual style, at the monitor's DPI, centred, and modal to the
// window that asked (the Screen Saver Settings dialog). OK writes pluvaro.cfg in the current
// directory whole, with the bytes the settings form writes for those values; Cancel, Esc and the
// close box change nothing. What it shows and takes is settings_dialog_model.hpp's; this only
// moves that into the controls and back.
#include <windows.h>

namespace pluvaro {

// Runs the dialog, owned by `owner` (nullptr, or a window that is not there: none) until it
// closes; false when it cannot be shown.
bool runSettingsDialog(HWND owner);

}  // namespace pluvaro
