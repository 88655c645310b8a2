// escape-room in a browser: the page calls one frame at a time, and the data folder is
// written through to the browser's storage after every store write and when the page hides.
#include <emscripten.h>

#include <SDL.h>

#include <iostream>
#include <sstream>

#include "app/app.h"
#include "engine/engine.h"
#include "platform/web/browser.h"

namespace {

app::Program* g_program = nullptr;
long g_writes = 0;

void sync_if_written() {
  engine::Engine* e = g_program->engine();
  if (e && e->prefs().writes() != g_writes) {
    g_writes = e->prefs().writes();
    platform::web::sync_storage();
  }
}

void frame() {
  double t0 = emscripten_get_now();
  bool more = g_program->step();
  // The page learns of the first frame (it takes the loading cover away) and of each frame's cost.
  EM_ASM({ if (Module.escapeRoomFrame) Module.escapeRoomFrame($0); }, emscripten_get_now() - t0);
  sync_if_written();
  if (more) return;
  emscripten_cancel_main_loop();
  int rc = g_program->close();
  sync_if_written();
  platform::web::report_exit(rc);
}

}  // namespace

// The page's visibility is the app's pause and resume. A hidden page gets no more frames,
// so the one that delivers the pause runs at once.
extern "C" EMSCRIPTEN_KEEPALIVE void escape_room_visibility(int hidden) {
  if (!g_program || !g_program->engine()) return;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = hidden ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN;
  SDL_PushEvent(&e);
  if (hidden) {
    g_program->engine()->frame();
    g_program->engine()->prefs().flush();
    sync_if_written();
  }
}

// Whether the game is paused, read by the page at once (a hidden page runs no frame that
// a console line could be answered in).
extern "C" EMSCRIPTEN_KEEPALIVE int escape_room_paused() {
  return g_program && g_program->engine() && g_program->engine()->paused() ? 1 : 0;
}

// A console line from the page, for a script of "-".
extern "C" EMSCRIPTEN_KEEPALIVE void escape_room_console(const char* line) {
  if (g_program) g_program->feed(line);
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  g_program = new app::Program();  // lives as long as the page
  // No standard input in a page: a script of "-" is fed line by line from the page.
  std::istringstream no_input;
  if (auto rc = g_program->open(args, no_input, std::cout, std::cerr, true)) {
    platform::web::report_exit(*rc);
    return *rc;
  }
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
