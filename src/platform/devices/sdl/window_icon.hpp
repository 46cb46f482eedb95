#pragma once
// The program's icon on its window: the 64-pixel desktop icon, compiled in at build time.
#include <SDL.h>

namespace pluvaro {

// Sets the icon that the desktop shows for `window` (on X11, its _NET_WM_ICON). A window without
// it still works, so a failure is not reported.
void setWindowIcon(SDL_Window* window);

}  // namespace pluvaro
