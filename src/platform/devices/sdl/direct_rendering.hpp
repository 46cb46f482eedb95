#pragma once
// What SDL does not tell about the window's X11 display. Whether it can run OpenGL on a graphics
// processor: an X server without the DRI extensions (a virtual display such as Xvfb, a remote
// display) gives OpenGL only as a software rasteriser, which costs many times what drawing into
// the window's framebuffer does. And the window's true size.
#include <SDL.h>

#include <optional>
#include <utility>

namespace pluvaro {

// False on an X11 display without DRI3 and DRI2; true otherwise (Wayland, or an X server that
// has them, where the renderer itself is checked once it is made).
bool mayRenderOnGpu(SDL_Window* window);

// The window's size as its X server has it, where SDL may be wrong without a window manager (it
// takes a request for full screen, or to leave it, as done); nothing where the display is not
// X11. Asks the server, so it is for the rare occasions when the window changed.
std::optional<std::pair<int, int>> x11WindowSize(SDL_Window* window);

}  // namespace pluvaro
