#pragma once
// Full screen on an X11 display without a window manager. SDL asks the window manager for it
// (_NET_WM_STATE); with none running nobody answers, and the window keeps its place and size
// while SDL takes it for the whole screen: a picture laid out for the screen lands in a window
// that may reach past the screen's edges, beside what the window showed before. Here the window
// is moved over the screen itself, and given its place back afterwards.
#include <SDL.h>

#include <optional>

namespace pluvaro {

// Where there is no window manager on the window's X11 display, moves the window over `screen`
// and returns the place and size it had; nothing (and nothing done) elsewhere.
std::optional<SDL_Rect> x11CoverScreenAlone(SDL_Window* window, const SDL_Rect& screen);

// Gives the window `place` (its place and size before x11CoverScreenAlone).
void x11PlaceWindow(SDL_Window* window, const SDL_Rect& place);

}  // namespace pluvaro
