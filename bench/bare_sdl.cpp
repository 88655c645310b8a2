// The bare comparison: a window, one full-screen picture, presented at 60 frames a
// second. Prints a line when the first frame is on screen, then the cost of further
// frames; with FRAMES 0 it presents until the window is closed (or SIGTERM).
//   bare-sdl PICTURE [FRAMES]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/peak_resident.h"

// Window, renderer and texture are made as a chain where a failed step hands null to the next, so
// one check on the texture covers all three. One frame is drawn and reported before the timed
// loop. Each later frame is then timed from event polling to the end of present, leaving out the
// pacing wait. A quit event ends the loop early, and the figures come from whatever frames were
// timed by then.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bare-sdl PICTURE [FRAMES]\n");
    return 2;
  }
  // Text that is not a number also gives 0 here, which selects the endless mode.
  int frames = argc > 2 ? std::atoi(argv[2]) : 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare-sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* picture = renderer ? IMG_LoadTexture(renderer, argv[1]) : nullptr;
  if (!picture) {
    std::fprintf(stderr, "bare-sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, picture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  std::printf("first-frame %s\n", info.name);
  // Stdout is block-buffered into a pipe, so without the flush a reader timing this line could get
  // it only at exit.
  std::fflush(stdout);
  std::vector<double> ms;
  const Uint64 hz = SDL_GetPerformanceFrequency();
  for (int i = 0; frames == 0 || i < frames; ++i) {
    Uint64 t0 = SDL_GetPerformanceCounter();
    SDL_Event e;
    bool quit = false;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = true;
    if (quit) break;
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    double spent = 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - t0) / static_cast<double>(hz);
    ms.push_back(spent);
    // The cast drops the fraction: after 4.2 ms of work, 12.467 becomes a 12 ms wait.
    if (spent < 16.667) SDL_Delay(static_cast<Uint32>(16.667 - spent));
  }
  if (!ms.empty()) {
    std::sort(ms.begin(), ms.end());
    // With 180 sorted samples these are indices 90, 171 and 179.
    std::printf("figure idle-frame-ms-median %.3f\nfigure idle-frame-ms-p95 %.3f\nfigure idle-frame-ms-max %.3f\n", ms[ms.size() / 2],
                ms[ms.size() * 95 / 100], ms.back());
  }
  bench::print_peak_resident();
  SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  IMG_Quit();
  SDL_Quit();
  return 0;
}
