// The yardstick for what a window costs on this machine (bench/host_cost): the least an SDL2
// program that shows a 640 x 480 picture can do. A 640 x 480 window with SDL's software renderer
// (framebuffer acceleration off, so no OpenGL is loaded), whose 640 x 480 streaming texture is
// rewritten and presented 60 times a second. With --fullscreen the window takes the whole screen
// and the texture is stretched (nearest neighbour, SDL's default) to the largest 4:3 area in it,
// centred between black bars. Runs until the window is closed or the process gets SIGINT or
// SIGTERM (SDL turns both into a quit event).
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int width = 640, height = 480;
constexpr std::uint64_t framesPerSecond = 60;

// A pattern that moves from frame to frame, so that every frame really is new.
void paint(void* pixels, int pitch, std::uint32_t frame) {
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * pitch);
    for (int x = 0; x < width; ++x) {
      row[x] = 0xFF000000u | ((static_cast<std::uint32_t>(x) + frame) & 0xFFu) << 16 |
               ((static_cast<std::uint32_t>(y) + frame) & 0xFFu) << 8;
    }
  }
}

int fail(const char* what) {
  std::fprintf(stderr, "minimal_sdl_window: %s: %s\n", what, SDL_GetError());
  SDL_Quit();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool fullscreen = argc == 2 && std::strcmp(argv[1], "--fullscreen") == 0;
  if (argc > 2 || (argc == 2 && !fullscreen)) {
    std::fprintf(stderr, "usage: minimal_sdl_window [--fullscreen]\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("SDL_Init");
  SDL_Window* window =
      SDL_CreateWindow("minimal SDL2 window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                       height, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (window == nullptr) return fail("SDL_CreateWindow");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) return fail("SDL_CreateRenderer");
  if (fullscreen && SDL_RenderSetLogicalSize(renderer, width, height) != 0) {
    return fail("SDL_RenderSetLogicalSize");
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture == nullptr) return fail("SDL_CreateTexture");

  const std::uint64_t ticksPerSecond = SDL_GetPerformanceFrequency();
  const std::uint64_t start = SDL_GetPerformanceCounter();
  bool running = true;
  for (std::uint32_t frame = 0; running; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
      paint(pixels, pitch, frame);
      SDL_UnlockTexture(texture);
    }
    if (fullscreen) SDL_RenderClear(renderer);  // the bars
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    // Sleeps until the next frame is due, on a schedule from the start that does not drift.
    const std::uint64_t due = start + (frame + 1) * ticksPerSecond / framesPerSecond;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (due > now) SDL_Delay(static_cast<std::uint32_t>((due - now) * 1000 / ticksPerSecond));
  }

  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
