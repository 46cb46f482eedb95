#include "platform/devices/sdl/x11_full_screen.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace pluvaro {
namespace {

struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

std::optional<X11Window> x11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  return X11Window{info.info.x11.display, info.info.x11.window};
}

// A window manager is the one client that redirects the structure requests of the root window's
// children: whether some client selected that on the root.
bool hasWindowManager(Display* display) {
  XWindowAttributes root{};
  if (XGetWindowAttributes(display, DefaultRootWindow(display), &root) == 0) return true;
  return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

}  // namespace

std::optional<SDL_Rect> x11CoverScreenAlone(SDL_Window* window, const SDL_Rect& screen) {
  const std::optional<X11Window> x11 = x11WindowOf(window);
  if (!x11 || hasWindowManager(x11->display) || screen.w <= 0 || screen.h <= 0) {
    return std::nullopt;
  }
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x11->display, x11->window, &attributes) == 0) return std::nullopt;
  Window child = 0;
  int left = 0, top = 0;
  XTranslateCoordinates(x11->display, x11->window, DefaultRootWindow(x11->display), 0, 0, &left,
                        &top, &child);
  XMoveResizeWindow(x11->display, x11->window, screen.x, screen.y, static_cast<unsigned>(screen.w),
                    static_cast<unsigned>(screen.h));
  XRaiseWindow(x11->display, x11->window);
  XSync(x11->display, False);
  return SDL_Rect{left, top, attributes.width, attributes.height};
}

void x11PlaceWindow(SDL_Window* window, const SDL_Rect& place) {
  const std::optional<X11Window> x11 = x11WindowOf(window);
  if (!x11 || place.w <= 0 || place.h <= 0) return;
  XMoveResizeWindow(x11->display, x11->window, place.x, place.y, static_cast<unsigned>(place.w),
                    static_cast<unsigned>(place.h));
  XSync(x11->display, False);
}

}  // namespace pluvaro
