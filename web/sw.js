// The page's service worker: it keeps the whole build in one cache, so the game starts and plays
// offline, and a new build (a cache of another name, made by scripts/web-page.py) replaces the
// old one. The build's own files come from the cache first; anything else (the remote
// configuration, the promotion's pictures) goes to the network, and fails offline as it would
// without the worker.
const CACHE = "@CACHE@";
const FILES = @FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("ironmoor-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  const scope = new URL(self.registration.scope);
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (name === null || !(name === "" || FILES.includes(name))) return;
  // The page's address carries its command line (?stage=3): the page itself is one file.
  const key = name === "" ? "./" : name;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(key).then((hit) => hit || fetch(event.request))));
});
