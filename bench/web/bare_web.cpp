// The bare comparison for the browser: SDL2 built and linked as the game is, one
// full-screen picture presented each frame from the page's frame loop. Tells the page
// when the first frame is drawn and what each frame cost, as the game does.
#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <cstdio>

namespace {

SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_picture = nullptr;

void frame() {
  double t0 = emscripten_get_now();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(g_renderer, &w, &h);
  SDL_RenderClear(g_renderer);
  SDL_Rect dst{0, 0, w, h};
  SDL_RenderCopy(g_renderer, g_picture, nullptr, &dst);
  SDL_RenderPresent(g_renderer);
  EM_ASM({ if (Module.escapeRoomFrame) Module.escapeRoomFrame($0); }, emscripten_get_now() - t0);
}

}  // namespace

int main(int argc, char** argv) {
  const char* picture = argc > 1 ? argv[1] : "/picture.png";
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare-web: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 412, 915,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  g_renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  g_picture = g_renderer ? IMG_LoadTexture(g_renderer, picture) : nullptr;
  if (!g_picture) {
    std::fprintf(stderr, "bare-web: %s\n", SDL_GetError());
    return 1;
  }
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
