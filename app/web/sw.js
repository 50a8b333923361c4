// Linefall's offline cache. Each build has a cache of its own, named by the build step after
// what it ships: the worker of a new build fills its cache once, in the background, while the
// page in front goes on with the old one, then takes over and drops the old cache. Every request
// for the build's files is answered from the cache without waiting on the network; anything else
// of this origin goes to the network. Requests to other origins (the remote configuration) are
// left alone.
"use strict";

const CACHE = "linefall-@LINEFALL_BUILD@";
const FILES = ["./", "index.html", "index.js", "index.wasm", "index.data", "manifest.webmanifest",
               "icon-192.png", "icon-512.png", "icon-maskable-512.png", "apple-touch-icon.png"];

self.addEventListener("install", (event) => {
  // Checked with the server: a file the browser already holds comes back as a short "not
  // modified", so that the first visit does not download the build twice.
  const requests = FILES.map((file) => new Request(file, {cache: "no-cache"}));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("linefall") && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, {ignoreSearch: true}))
    .then((hit) => hit || fetch(request)));
});
