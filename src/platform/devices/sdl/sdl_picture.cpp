/*
 * Draws the emulated screen into the window's surface and sends the window as little as it can.
 * Each frame compares the surface, its size, the picture's place and the note with those of the
 * frame before; a difference, or a window event seen by the watch, makes the frame a whole one.
 * Otherwise just the changed bands are painted and sent. The frame after a whole one is sent in
 * full once more, even when nothing has changed.
 */
#include "platform/devices/sdl/sdl_picture.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/devices/sdl/direct_rendering.hpp"
#include "platform/shared/picture/picture_layout.hpp"
#include "services/font.hpp"

namespace pluvaro {
namespace {

std::array<std::uint32_t, 256> surfaceColours(const SDL_PixelFormat* format,
                                              const Palette& palette) {
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = SDL_MapRGB(format, palette[i].red, palette[i].green, palette[i].blue);
  }
  return colours;
}

std::span<std::uint32_t> surfacePixels(SDL_Surface* surface) {
  // The pitch is in bytes and may include padding, so the span counts pitch / 4 pixels for each
  // row: a pitch of 2560 and 480 rows give 307200. This holds for the 4-byte pixels that the
  // callers have checked for.
  return {static_cast<std::uint32_t*>(surface->pixels),
          static_cast<std::size_t>(surface->pitch / 4) * static_cast<std::size_t>(surface->h)};
}

}  // namespace

bool SdlPicture::possible(SDL_Window* window) {
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface != nullptr && surface->format->BytesPerPixel == 4 && surface->pitch % 4 == 0;
}

SdlPicture::SdlPicture(SDL_Window* window) : window_(window) {
  // The watch keeps this object's address, so the destructor must remove it with the same function
  // and pointer, and the object cannot be copied or moved.
  SDL_AddEventWatch(&SdlPicture::watchWindow, this);
}

SdlPicture::~SdlPicture() {
  SDL_DelEventWatch(&SdlPicture::watchWindow, this);
}

// Any event of the window (exposed, resized, shown again, moved to another display) may have
// cost it the picture it showed: the next frame draws it whole.
int SdlPicture::watchWindow(void* self, SDL_Event* event) {
  if (event->type == SDL_WINDOWEVENT) static_cast<SdlPicture*>(self)->forget();
  return 0;
}

PictureSize SdlPicture::present(const Screen& screen, bool blinkLit, const std::string& note) {
  // The surface is fetched for each frame because a resize makes SDL replace it, and a kept
  // pointer would then be stale.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->format->BytesPerPixel != 4 || surface->pitch % 4 != 0) {
    return {};
  }
  const PictureSize surfaceSize{surface->w, surface->h};
  if (surface != surface_ || surfaceSize != surfaceSize_) whole_ = true;
  if (whole_) {
    // Only the part of the surface inside the window as the X server has it can be seen.
    visible_ = surfaceSize;
    if (const auto window = x11WindowSize(window_)) {
      visible_ = {std::min(window->first, surfaceSize.width),
                  std::min(window->second, surfaceSize.height)};
    }
  }
  // Measured on whole frames and reused in between; a window event asks for a whole frame, so a
  // resize leads to a new measurement.
  const PictureSize drawable = visible_;
  const PictureSize size = pictureSize(screen.state());
  if (size.width <= 0 || size.height <= 0) return {};
  const PicturePlace place = placeSampled(size.width, size.height, drawable.width, drawable.height);
  // A changed note needs a whole frame because the old one may lie over the black bars or over
  // bands that have not changed.
  if (place != place_ || note != note_) whole_ = true;
  if (whole_) shown_.forget();
  const std::vector<PictureBand>& changed = shown_.catchUp(screen, blinkLit);
  // After a resize, frame 1 is whole and sets sendAgain_. If nothing changes, frame 2 sends the
  // finished surface again and frame 3 sends nothing.
  if (!whole_ && changed.empty()) {
    if (sendAgain_) SDL_UpdateWindowSurface(window_);
    sendAgain_ = false;
    return drawable;
  }

  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return {};
  // Clears the bars and any old note, so it has to come before the bands are painted.
  if (whole_) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const std::array<std::uint32_t, 256> colours = surfaceColours(surface->format, shown_.palette());
  std::vector<SDL_Rect> sent;
  for (const PictureBand& band : changed) {
    paintPlacedBand(shown_, band, colours, surfacePixels(surface), surface->pitch / 4, place);
    const PicturePlace area = placedBand(size, place, band);
    if (area.width > 0 && area.height > 0) {
      sent.push_back({area.left, area.top, area.width, area.height});
    }
  }
  // Drawn after the bands, which may have painted over it, and therefore again in each frame that
  // paints, even when its text is the same.
  if (!note.empty()) {
    drawNote(surface, drawable, note);
    if (noteRect_.w > 0 && noteRect_.h > 0) sent.push_back(noteRect_);
  }
  // SDL wants the surface unlocked before it is copied to the window.
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);

  if (whole_ || sendAgain_) {
    SDL_UpdateWindowSurface(window_);
  } else if (!sent.empty()) {  // empty when every changed row is left out of a reduced picture
    SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
  }
  surface_ = surface;
  surfaceSize_ = surfaceSize;
  place_ = place;
  note_ = note;
  // Takes the value of whole_ before the next line clears it; the other way round, no whole frame
  // would be sent twice.
  sendAgain_ = whole_;
  whole_ = false;
  return drawable;
}

// The note in the PC's 8 x 16 font, light grey on black, enlarged by a whole factor that suits
// the window's height, at the lower left corner.
void SdlPicture::drawNote(SDL_Surface* surface, PictureSize drawable, const std::string& note) {
  constexpr int cellWidth = 8, cellHeight = 16, margin = 4;
  const int width = static_cast<int>(note.size()) * cellWidth + 2 * margin;
  const int height = cellHeight + 2 * margin;
  // A note of 20 characters is 168 x 24. On 1920 x 1080 the scale is min(2, 11) = 2, so the box is
  // 336 x 48 at (8, 1024) and ends 8 pixels above the bottom edge.
  const int scale =
      std::max(1, std::min(drawable.height / 480, drawable.width / std::max(width, 1)));
  noteRect_ = {margin * scale, drawable.height - (height + margin) * scale, width * scale,
               height * scale};
  SDL_Rect clipped{};
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  if (SDL_IntersectRect(&noteRect_, &whole, &clipped) != SDL_TRUE) {
    // Nothing of it on a surface of a few pixels: nothing to send either.
    noteRect_ = {};
    return;
  }
  SDL_FillRect(surface, &clipped, SDL_MapRGB(surface->format, 0, 0, 0));
  const std::uint32_t grey = SDL_MapRGB(surface->format, 0xAA, 0xAA, 0xAA);
  const std::span<std::uint32_t> pixels = surfacePixels(surface);
  const int pitch = surface->pitch / 4;
  for (std::size_t i = 0; i < note.size(); ++i) {
    const auto rows = glyphRows(cellHeight, static_cast<std::uint8_t>(note[i]));
    for (int line = 0; line < cellHeight; ++line) {
      for (int bit = 0; bit < cellWidth; ++bit) {
        // The top bit is the leftmost pixel: a row of 0xC0 lights the first two.
        if ((rows[static_cast<std::size_t>(line)] & (0x80u >> bit)) == 0) continue;
        const int x = noteRect_.x + (margin + static_cast<int>(i) * cellWidth + bit) * scale;
        const int y = noteRect_.y + (margin + line) * scale;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            // Glyphs are placed from the unclipped box, so a long note or a small window can put
            // pixels outside the surface.
            if (x + dx < 0 || x + dx >= surface->w || y + dy < 0 || y + dy >= surface->h) continue;
            pixels[static_cast<std::size_t>(y + dy) * pitch + x + dx] = grey;
          }
        }
      }
    }
  }
  // Stored only now, since the glyph positions above need the unclipped corner; the rectangle sent
  // to the window has to lie within the surface.
  noteRect_ = clipped;
}

}  // namespace pluvaro
