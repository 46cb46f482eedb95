#include "platform/devices/sdl/window_icon.hpp"

#include <cstdint>

namespace pluvaro {
namespace {

// windowIconSide and windowIconArgb, made from the icon by packaging/icon_source.cpp.
#include "window_icon_pixels.inc"

}  // namespace

void setWindowIcon(SDL_Window* window) {
  // SDL only reads the pixels, but its interface takes them as changeable.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(windowIconArgb), windowIconSide, windowIconSide, 32,
      windowIconSide * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace pluvaro
