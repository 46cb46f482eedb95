#include "platform/sdl/sdl_display.hpp"

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/sdl/picture_layout.hpp"

namespace pluvaro {
namespace {

// The window opens at the 4:3 size of 640 x 480 enlarged by the largest whole factor that keeps
// it within nine tenths of the desktop's usable area.
constexpr int baseWidth = 640, baseHeight = 480;

int windowScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w * 9 / 10 / baseWidth, usable.h * 9 / 10 / baseHeight));
}

void destroyTexture(SDL_Texture*& texture) {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = nullptr;
}

}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::open(const std::string& videoDrivers, std::string& why) {
  // The stop signals are the host's business; SDL is not to turn them into quit events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Only the desktop's display servers: when they cannot be reached the terminal is the host,
  // and SDL is not to take over a console's screen instead. (SDL_VIDEODRIVER still overrides.)
  SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDrivers.c_str());
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<SdlDisplay> display(new SdlDisplay);
  const int scale = windowScale();
  display->window_ =
      SDL_CreateWindow("Pluvaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, baseWidth * scale,
                       baseHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (display->window_ == nullptr) {
    why = SDL_GetError();
    return nullptr;
  }
  // No SDL_RENDERER_PRESENTVSYNC: presenting must never hold up the logic; the host paces the
  // frames itself.
  display->renderer_ = SDL_CreateRenderer(display->window_, -1, SDL_RENDERER_TARGETTEXTURE);
  display->renderTargets_ = display->renderer_ != nullptr;
  if (display->renderer_ == nullptr) {
    display->renderer_ = SDL_CreateRenderer(display->window_, -1, 0);
  }
  if (display->renderer_ == nullptr) {
    why = SDL_GetError();
    return nullptr;
  }
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  return display;
}

SdlDisplay::~SdlDisplay() {
  destroyTexture(scaled_);
  destroyTexture(source_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlDisplay::forgetTextures() {
  destroyTexture(scaled_);
  destroyTexture(source_);
}

bool SdlDisplay::makeSourceTexture(PictureSize size) {
  if (source_ != nullptr && sourceSize_ == size) return true;
  destroyTexture(source_);
  source_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              size.width, size.height);
  if (source_ == nullptr) return false;
  SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
  sourceSize_ = size;
  return true;
}

// The picture enlarged by whole factors (nearest neighbour) in a render target, from which the
// final, filtered step to the window's size is taken; nullptr when the renderer cannot.
SDL_Texture* SdlDisplay::scaledPicture(PictureSize size, int prescaleX, int prescaleY) {
  if (!renderTargets_) return nullptr;
  const PictureSize scaledSize{size.width * prescaleX, size.height * prescaleY};
  if (scaled_ == nullptr || scaledSize_ != scaledSize) {
    destroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                scaledSize.width, scaledSize.height);
    if (scaled_ == nullptr) return nullptr;
    SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    scaledSize_ = scaledSize;
  }
  if (SDL_SetRenderTarget(renderer_, scaled_) != 0) return nullptr;
  SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  return scaled_;
}

PictureSize SdlDisplay::present(const Screen& screen, bool blinkLit) {
  const PictureSize size = pictureSize(screen.state());
  if (size.width <= 0 || size.height <= 0 || !makeSourceTexture(size)) return {};
  void* pixels = nullptr;
  int pitchBytes = 0;
  if (SDL_LockTexture(source_, nullptr, &pixels, &pitchBytes) != 0) return {};
  const int pitch = pitchBytes / static_cast<int>(sizeof(std::uint32_t));
  paintPicture(screen, blinkLit,
               std::span(static_cast<std::uint32_t*>(pixels),
                         static_cast<std::size_t>(pitch) * static_cast<std::size_t>(size.height)),
               pitch);
  SDL_UnlockTexture(source_);

  int drawableWidth = 0, drawableHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &drawableWidth, &drawableHeight);
  const PictureLayout layout =
      layoutPicture(size.width, size.height, drawableWidth, drawableHeight);
  SDL_Texture* scaled = scaledPicture(size, layout.prescaleX, layout.prescaleY);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect target{layout.x, layout.y, layout.width, layout.height};
  SDL_RenderCopy(renderer_, scaled != nullptr ? scaled : source_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  return {drawableWidth, drawableHeight};
}

void SdlDisplay::toggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

int SdlDisplay::refreshRate() const {
  SDL_DisplayMode mode{};
  const int index = SDL_GetWindowDisplayIndex(window_);
  if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0 || mode.refresh_rate <= 0) {
    return 60;
  }
  return mode.refresh_rate;
}

}  // namespace pluvaro
