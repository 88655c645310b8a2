// The offline worker: keeps the code and the screens before the room from the first visit,
// and the content as the player goes, so that the installed game plays without a
// connection once it has loaded.
"use strict";
const CACHE = "escape-room-__VERSION__";
const CODE = __CODE__;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(CODE)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("escape-room-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page's address carries the console's options: any of them is the one page.
  const page = request.mode === "navigate";
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, {ignoreSearch: page}).then((hit) => hit || fetch(request).then((response) => {
      if (response.ok && !page) cache.put(request, response.clone());
      return response;
    }))));
});
