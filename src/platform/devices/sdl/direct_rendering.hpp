#pragma once
// Whether the window's display can run OpenGL on a graphics processor. An X server without the
// DRI extensions (a virtual display such as Xvfb, a remote display) gives OpenGL only as a
// software rasteriser, which costs many times what drawing into the window's framebuffer does.
#include <SDL.h>

namespace pluvaro {

// False on an X11 display without DRI3 and DRI2; true otherwise (Wayland, or an X server that
// has them, where the renderer itself is checked once it is made).
bool mayRenderOnGpu(SDL_Window* window);

}  // namespace pluvaro
