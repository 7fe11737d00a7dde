// Offline play: every file of the game is kept in a cache named after the build. A new build
// is fetched in the background while the old one keeps playing, and used from the next start
// (no skipWaiting: a page never mixes files of two builds).
"use strict";
const version = "/*VERSION*/";
const cacheName = "canalsweep-" + version;
const files = ["./", "canalsweep.js", "canalsweep.wasm", "canalsweep.data", "manifest.webmanifest",
               "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  // Revalidated against the server rather than taken from the HTTP cache unchecked.
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(files.map((name) => new Request(name, { cache: "no-cache" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith("canalsweep-") && name !== cacheName)
      .map((name) => caches.delete(name)))));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  // The page's address may carry options (?autoplay ...); its copy is the one at "./".
  const key = request.mode === "navigate" ? new URL("./", location.href).href : request;
  event.respondWith(caches.open(cacheName).then((cache) =>
    cache.match(key, { ignoreSearch: request.mode === "navigate" })
      .then((hit) => hit || fetch(request))));
});
