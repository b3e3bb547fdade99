// The page's service worker: it keeps the files of the build it belongs to, so that after one
// visit the game starts and plays with no network. Every build has a cache of its own, named
// after a digest of its files; the worker of a new build fills its cache before it takes over,
// then removes the caches of the builds before it. web/make_offline.py fills in the two names
// below when the page is built.
const CACHE = 'pahpad-' + BUILD_ID;
const FILES = PAGE_FILES;

self.addEventListener('install', (event) => {
  // Fetched past the browser's HTTP cache, so a new build never keeps an old file.
  event.waitUntil(caches.open(CACHE)
                      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'}))))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('pahpad-') && k !== CACHE)
                                                      .map((k) => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

// The build's own files come from its cache (the page's address carries the command line, so
// the query is not part of the match); anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
                        .then((cache) => cache.match(request, {ignoreSearch: true}))
                        .then((hit) => hit || fetch(request)));
});
