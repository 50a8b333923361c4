// The yardstick for the game's idle cost: a bare SDL program that draws one full-window texture
// and presents it at 60 Hz, with the same renderer flags as the game's window. Whatever the game
// spends beyond this is its own. With `clear` it only clears and presents, holding no texture:
// the yardstick for the game's memory. SECONDS 0 (the default) runs until the window closes.
//
//   linefall_bare_window WIDTH HEIGHT [SECONDS] [clear]
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: linefall_bare_window WIDTH HEIGHT [SECONDS] [clear]\n");
    return 1;
  }
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  const double seconds = argc > 3 ? std::atof(argv[3]) : 0;
  const bool clearOnly = argc > 4 && std::strcmp(argv[4], "clear") == 0;
  if (width <= 0 || height <= 0 || SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "linefall_bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
             : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "linefall_bare_window: %s\n", SDL_GetError());
    return 1;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  SDL_Texture* texture = clearOnly ? nullptr
                                   : SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                       SDL_TEXTUREACCESS_STATIC, w, h);
  if (texture) {
    // A gradient, so that the copy is not of one colour a driver could shortcut.
    Uint32* pixels = static_cast<Uint32*>(std::malloc(sizeof(Uint32) * w * h));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        pixels[y * w + x] = 0xFF000000u | ((x * 255 / w) << 16) | ((y * 255 / h) << 8) | 0x40;
      }
    }
    SDL_UpdateTexture(texture, nullptr, pixels, w * 4);
    std::free(pixels);
  }

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 period = frequency / 60, start = SDL_GetPerformanceCounter();
  Uint64 next = start;
  for (bool running = true; running;) {
    for (SDL_Event e; SDL_PollEvent(&e);) {
      if (e.type == SDL_QUIT) running = false;
    }
    if (texture) {
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    } else {
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
    }
    SDL_RenderPresent(renderer);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (seconds > 0 && static_cast<double>(now - start) >= seconds * static_cast<double>(frequency))
      break;
    next += period;
    if (next > now) {
      SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
    } else {
      next = now;
    }
  }
  if (texture) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
