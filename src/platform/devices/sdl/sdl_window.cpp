#include "platform/devices/sdl/sdl_window.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/devices/sdl/direct_rendering.hpp"
#include "platform/devices/sdl/sdl_picture.hpp"
#include "platform/devices/sdl/window_icon.hpp"
#include "platform/devices/sdl/x11_full_screen.hpp"
#include "platform/shared/os/utf8_locale.hpp"
#include "platform/shared/picture/picture_layout.hpp"
#include "services/font.hpp"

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

// Whether the renderer draws through OpenGL that is only a software rasteriser (Mesa's
// llvmpipe, softpipe or swrast, as on a virtual display or a machine without a GPU driver).
bool isSoftwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  constexpr unsigned glRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr || SDL_GL_GetCurrentContext() == nullptr) return false;
  const auto* name = reinterpret_cast<const char*>(getString(glRenderer));
  if (name == nullptr) return false;
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (std::strstr(name, software) != nullptr) return true;
  }
  return false;
}

}  // namespace

Result<std::unique_ptr<SdlWindow>> SdlWindow::open(const std::string& videoDrivers) {
  // The stop signals are the host's business; SDL is not to turn them into quit events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Only the desktop's display servers: when they cannot be reached the terminal is the host,
  // and SDL is not to take over a console's screen instead. (SDL_VIDEODRIVER still overrides.)
  SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDrivers.c_str());
  // The title is UTF-8, which the window system takes only in a UTF-8 character type.
  useUtf8Characters();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    Failure failure{SDL_GetError()};
    SDL_Quit();
    return failure;
  }
  std::unique_ptr<SdlWindow> display(new SdlWindow);
  const int scale = windowScale();
  display->window_ =
      SDL_CreateWindow("Pluvaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, baseWidth * scale,
                       baseHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (display->window_ == nullptr || !display->makeRenderer()) {
    return Failure{SDL_GetError()};
  }
  setWindowIcon(display->window_);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  return display;
}

bool SdlWindow::makeRenderer() {
  // No SDL_RENDERER_PRESENTVSYNC: presenting must never hold up the logic; the host paces the
  // frames itself.
  // A rasteriser in software behind OpenGL costs many times what drawing straight into the
  // window's framebuffer does (and its threads and memory stay once it is loaded), so it is not
  // even tried where the display has no direct rendering. A renderer the user names in SDL's
  // own SDL_RENDER_DRIVER is used as it is.
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool chosen = named != nullptr && *named != '\0';
  if (chosen || mayRenderOnGpu(window_)) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  }
  if (renderer_ != nullptr && !chosen && isSoftwareOpenGl(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  // Without a graphics processor the picture goes straight into the window's surface, enlarged
  // by whole factors only: SDL's software renderer would filter the last step to the window's
  // size, which costs several times all the rest. SDL_RENDER_DRIVER=software keeps that step.
  // The surface is SDL's own, not one made by a renderer (which would load OpenGL).
  if (renderer_ == nullptr) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (renderer_ == nullptr && !chosen && SdlPicture::possible(window_)) {
    surface_ = std::make_unique<SdlPicture>(window_);
    return true;
  }
  if (renderer_ == nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  renderTargets_ = renderer_ != nullptr;
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  return renderer_ != nullptr;
}

SdlWindow::~SdlWindow() {
  surface_.reset();
  destroyTexture(note_);
  destroyTexture(scaled_);
  destroyTexture(source_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlWindow::forgetTextures() {
  if (surface_ != nullptr) surface_->forget();
  destroyTexture(note_);
  noteText_.clear();
  destroyTexture(scaled_);
  destroyTexture(source_);
}

bool SdlWindow::makeSourceTexture(PictureSize size) {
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
// final, filtered step to the window's size is taken; nullptr when there is nothing to enlarge
// or the renderer cannot.
SDL_Texture* SdlWindow::scaledPicture(PictureSize size, int prescaleX, int prescaleY) {
  if (!renderTargets_ || (prescaleX == 1 && prescaleY == 1)) return nullptr;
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

// The window may be made as small as the smallest 4:3 size that holds the mode's picture at its
// own size, and no smaller (where the desktop is that large). A mode change never enlarges the
// window, as SDL would to meet a larger minimum: a window already smaller keeps its size and
// becomes the minimum, and the picture is reduced in it. SDL hands no minimum to the window
// system in full screen, so it is set once the window has left it.
void SdlWindow::followMode(PictureSize size) {
  if (size == minimumFor_ || fullscreen()) return;
  PictureSize minimum = fourByThreeHolding(size);
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &usable) == 0) {
    minimum = {std::min(minimum.width, std::max(usable.w, 1)),
               std::min(minimum.height, std::max(usable.h, 1))};
  }
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  SDL_SetWindowMinimumSize(window_, std::max(std::min(minimum.width, width), 1),
                           std::max(std::min(minimum.height, height), 1));
  minimumFor_ = size;
}

PictureSize SdlWindow::present(const Screen& screen, bool blinkLit, const std::string& note) {
  const PictureSize size = pictureSize(screen.state());
  if (size.width > 0 && size.height > 0) followMode(size);
  if (surface_ != nullptr) return surface_->present(screen, blinkLit, note);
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
  if (!note.empty()) drawNote(note, drawableWidth, drawableHeight);
  SDL_RenderPresent(renderer_);
  return {drawableWidth, drawableHeight};
}

// The note in the PC's 8 x 16 font, light grey on black, enlarged by a whole factor that suits
// the drawable's height, at the lower left corner.
void SdlWindow::drawNote(const std::string& note, int drawableWidth, int drawableHeight) {
  constexpr int cellWidth = 8, cellHeight = 16, margin = 4;
  const int width = static_cast<int>(note.size()) * cellWidth + 2 * margin;
  const int height = cellHeight + 2 * margin;
  if (note_ == nullptr || noteText_ != note) {
    destroyTexture(note_);
    note_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width,
                              height);
    if (note_ == nullptr) return;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFF000000u);
    for (std::size_t i = 0; i < note.size(); ++i) {
      const auto rows = glyphRows(cellHeight, static_cast<std::uint8_t>(note[i]));
      for (int line = 0; line < cellHeight; ++line) {
        for (int bit = 0; bit < cellWidth; ++bit) {
          if ((rows[static_cast<std::size_t>(line)] & (0x80u >> bit)) == 0) continue;
          const int x = margin + static_cast<int>(i) * cellWidth + bit, y = margin + line;
          pixels[static_cast<std::size_t>(y) * width + x] = 0xFFAAAAAAu;
        }
      }
    }
    SDL_UpdateTexture(note_, nullptr, pixels.data(), width * 4);
    SDL_SetTextureScaleMode(note_, SDL_ScaleModeNearest);
    noteText_ = note;
  }
  const int scale = std::max(1, std::min(drawableHeight / 480, drawableWidth / std::max(width, 1)));
  const SDL_Rect target{margin * scale, drawableHeight - (height + margin) * scale, width * scale,
                        height * scale};
  SDL_RenderCopy(renderer_, note_, nullptr, &target);
}

void SdlWindow::toggleFullscreen() {
  if (!fullscreen()) {
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    SDL_Rect screen{};
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0 &&
        SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen) == 0) {
      placeBeforeCover_ = x11CoverScreenAlone(window_, screen);
    }
    return;
  }
  SDL_SetWindowFullscreen(window_, 0);
  if (placeBeforeCover_) x11PlaceWindow(window_, *placeBeforeCover_);
  placeBeforeCover_.reset();
  // Without a window manager SDL may go on taking the window for as large as the screen, and
  // lay the picture out for that; setting the size it had tells it the truth.
  SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
}

bool SdlWindow::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlWindow::visible() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void SdlWindow::setTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode{};
  const int index = SDL_GetWindowDisplayIndex(window_);
  if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0 || mode.refresh_rate <= 0) {
    return 60;
  }
  return mode.refresh_rate;
}

}  // namespace pluvaro
