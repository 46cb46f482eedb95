#pragma once
// The window on the desktop and what draws into it: SDL's video, one resizable window titled
// "Pluvaro", a renderer that never waits for the display's vertical blank, and the textures the
// screen's picture passes through on its way to the window. Where the graphics are only a
// software rasteriser, the picture goes straight into the window's plain framebuffer instead
// (SdlPicture), which costs a fraction of the processor time and memory.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/shared/picture/picture_painter.hpp"
#include "services/result.hpp"
#include "services/screen.hpp"

namespace pluvaro {

class SdlPicture;

class SdlWindow {
 public:
  // Starts SDL's video with one of `videoDrivers` (SDL's names, separated by commas) and opens
  // the window; fails with SDL's reason when there is no display to open it on.
  static Result<std::unique_ptr<SdlWindow>> open(const std::string& videoDrivers);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Draws the screen's picture into the window, with `note` (when not empty) in a box at its
  // lower left, and shows it. Returns the drawable size it was laid out for (0 x 0 when
  // nothing could be drawn).
  PictureSize present(const Screen& screen, bool blinkLit, const std::string& note);
  // Between the window and the desktop's whole screen.
  void toggleFullscreen();
  bool fullscreen() const;
  // Whether a frame drawn now could be seen (the window is neither hidden nor minimised).
  bool visible() const;
  void setTitle(const std::string& title);
  // The display's refresh rate in frames per second (60 when the display does not say).
  int refreshRate() const;
  // The renderer lost its textures (a device reset): they are made anew, and the picture drawn
  // whole, at the next present.
  void forgetTextures();

 private:
  SdlWindow() = default;
  bool makeRenderer();
  bool makeSourceTexture(PictureSize size);
  SDL_Texture* scaledPicture(PictureSize size, int prescaleX, int prescaleY);
  void drawNote(const std::string& note, int drawableWidth, int drawableHeight);
  // Sets the window's minimum size for a picture of `size`, when it is new.
  void followMode(PictureSize size);

  SDL_Window* window_ = nullptr;
  int windowedWidth_ = 0, windowedHeight_ = 0;
  // Where the window stood before it was moved over the screen for full screen, where no
  // window manager did it.
  std::optional<SDL_Rect> placeBeforeCover_;
  PictureSize minimumFor_;               // the picture size the window's minimum size was set for
  std::unique_ptr<SdlPicture> surface_;  // instead of a renderer, where there is none on a GPU
  SDL_Renderer* renderer_ = nullptr;
  bool renderTargets_ = false;
  SDL_Texture* source_ = nullptr;
  PictureSize sourceSize_;
  SDL_Texture* scaled_ = nullptr;
  PictureSize scaledSize_;
  SDL_Texture* note_ = nullptr;
  std::string noteText_;
};

}  // namespace pluvaro
