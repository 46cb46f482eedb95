// The X11 helpers of a build without Xlib: every display is taken as one that is not X11, as
// direct_rendering.cpp and x11_full_screen.cpp answer for a Wayland window.
#include "platform/devices/sdl/direct_rendering.hpp"
#include "platform/devices/sdl/x11_full_screen.hpp"

namespace pluvaro {

bool mayRenderOnGpu(SDL_Window* /*window*/) {
  return true;
}

std::optional<std::pair<int, int>> x11WindowSize(SDL_Window* /*window*/) {
  return std::nullopt;
}

std::optional<SDL_Rect> x11CoverScreenAlone(SDL_Window* /*window*/, const SDL_Rect& /*screen*/) {
  return std::nullopt;
}

void x11PlaceWindow(SDL_Window* /*window*/, const SDL_Rect& /*place*/) {}

}  // namespace pluvaro
