/*
 * Asks the X server behind an SDL window whether it has a DRI extension and how large the window
 * is. Where SDL reports no X11 window, the answers are true and nothing.
 */
#include "platform/devices/sdl/direct_rendering.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace pluvaro {

bool mayRenderOnGpu(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version to learn the struct's layout, so it must be filled in before the call.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return true;
  }
  Display* display = info.info.x11.display;
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(display, "DRI3", &opcode, &event, &error) == True ||
         XQueryExtension(display, "DRI2", &opcode, &event, &error) == True;
}

std::optional<std::pair<int, int>> x11WindowSize(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) {
    return std::nullopt;
  }
  return std::pair{attributes.width, attributes.height};
}

}  // namespace pluvaro
