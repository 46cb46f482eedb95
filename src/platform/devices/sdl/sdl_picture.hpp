#pragma once
// The picture drawn straight into the window's own surface, with no renderer: where the graphics
// are only a software rasteriser this costs the least. The picture is enlarged by whole factors
// with nearest-neighbour sampling, or reduced in a window too small for it (placeSampled), and
// centred; the black bars around it are drawn only when the window's size, the picture's place
// or the note changes, or the window asks to be drawn again; otherwise only the bands of the
// picture that changed are repainted and sent to the window, each as the rectangle it covers.
#include <SDL.h>

#include <string>

#include "platform/shared/picture/shown_picture.hpp"
#include "services/screen.hpp"

namespace pluvaro {

class SdlPicture {
 public:
  // Whether `window` has a surface of 32-bit pixels to draw into.
  static bool possible(SDL_Window* window);
  explicit SdlPicture(SDL_Window* window);
  ~SdlPicture();
  SdlPicture(const SdlPicture&) = delete;
  SdlPicture& operator=(const SdlPicture&) = delete;

  // As SdlWindow::present.
  PictureSize present(const Screen& screen, bool blinkLit, const std::string& note);
  // The next present draws everything.
  void forget() { whole_ = true; }

 private:
  static int watchWindow(void* self, SDL_Event* event);
  void drawNote(SDL_Surface* surface, PictureSize drawable, const std::string& note);

  SDL_Window* window_;
  ShownPicture shown_;
  bool whole_ = true;
  // The window system may still have had the window at its old size when the first frame at a
  // new size was sent, and show only part of it: the frame after a whole one is sent whole too.
  bool sendAgain_ = false;
  SDL_Surface* surface_ = nullptr;  // the surface drawn into last, to tell a new one
  PictureSize surfaceSize_;
  PictureSize visible_;  // the part of the surface that the window shows
  PicturePlace place_;
  std::string note_;
  SDL_Rect noteRect_{};
};

}  // namespace pluvaro
