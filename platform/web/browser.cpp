// Calls into the page's script for the browser's services.
#include "platform/web/browser.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, js_online, (), { return navigator.onLine ? 1 : 0; });

EM_JS(int, js_open_link, (const char* url_c), {
  const url = UTF8ToString(url_c);
  const open = () => {
    const w = window.open(url, "_blank");
    if (w) try { w.opener = null; } catch (e) {}
    return !!w;
  };
  const activation = navigator.userActivation;
  if (!activation || activation.isActive) return open() ? 1 : 0;
  // The game takes a touch as the finger comes down, and a browser lets a page open a tab
  // only once the finger has lifted: the tab opens then.
  const types = ["pointerup", "touchend", "mouseup", "click", "keyup"];
  const stop = () => { clearTimeout(timer); for (const t of types) document.removeEventListener(t, later, true); };
  const later = () => { stop(); if (!open()) console.warn("the browser blocked the new tab for " + url); };
  for (const t of types) document.addEventListener(t, later, true);
  const timer = setTimeout(stop, 3000);
  return 1;
});

EM_JS(int, js_share, (const std::uint8_t* data, int size, const char* mime, const char* name, const char* title,
                      const char* text), {
  const bytes = HEAPU8.slice(data, data + size);
  const type = UTF8ToString(mime), fileName = UTF8ToString(name);
  const blob = new Blob([bytes], {type: type});
  const download = () => {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = fileName;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  };
  let file = null;
  try { file = new File([blob], fileName, {type: type}); } catch (e) {}
  const payload = {title: UTF8ToString(title), text: UTF8ToString(text)};
  if (file && navigator.canShare && navigator.canShare({files: [file]})) {
    payload.files = [file];
    // A sheet the player closed is an answer; a browser that refuses the sheet (no touch
    // to allow it, sharing switched off) still gets the picture, as a download.
    navigator.share(payload).catch((e) => {
      console.warn("share: " + e);
      if (!e || e.name !== "AbortError") download();
    });
    return 1;
  }
  download();
  return 2;
});

EM_JS(void, js_fetch_file, (const char* url_c, const char* path_c), {
  const url = UTF8ToString(url_c), path = UTF8ToString(path_c);
  const pending = Module.escapeRoomFetches || (Module.escapeRoomFetches = new Set());
  if (pending.has(path)) return;
  pending.add(path);
  fetch(url).then((r) => {
    if (!r.ok) throw new Error(url + ": " + r.status);
    return r.arrayBuffer();
  }).then((buffer) => {
    const dir = path.substring(0, path.lastIndexOf("/"));
    FS.mkdirTree(dir);
    // Written under another name and renamed, so that a half-written file is never read.
    FS.writeFile(path + ".part", new Uint8Array(buffer));
    FS.rename(path + ".part", path);
    Module.escapeRoomFetchedBytes = (Module.escapeRoomFetchedBytes || 0) + buffer.byteLength;
    (Module.escapeRoomFetched || (Module.escapeRoomFetched = [])).push(path);
    pending.delete(path);
  }).catch((e) => {
    console.warn("fetch " + url + ": " + e);
    // Asked again after a pause (the connection may come back).
    setTimeout(() => pending.delete(path), 2000);
  });
});

EM_JS(void, js_sync_storage, (), { if (Module.escapeRoomSync) Module.escapeRoomSync(); });

EM_JS(void, js_report_exit, (int code), { if (Module.escapeRoomExit) Module.escapeRoomExit(code); });
// clang-format on

}  // namespace

namespace platform::web {

bool online() { return js_online() != 0; }

bool open_link(const std::string& url) { return js_open_link(url.c_str()) != 0; }

Shared share(const std::vector<std::uint8_t>& bytes, const std::string& mime_type, const std::string& file_name,
             const std::string& title, const std::string& text) {
  int r = js_share(bytes.data(), static_cast<int>(bytes.size()), mime_type.c_str(), file_name.c_str(), title.c_str(),
                   text.c_str());
  return r == 1 ? Shared::Sheet : r == 2 ? Shared::Download : Shared::Failed;
}

void fetch_file(const std::string& url, const std::string& path) { js_fetch_file(url.c_str(), path.c_str()); }

void sync_storage() { js_sync_storage(); }

void report_exit(int code) { js_report_exit(code); }

}  // namespace platform::web
