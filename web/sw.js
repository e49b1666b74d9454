// Keeps the page's files, so that after one visit the game starts and plays offline. Each
// build has its own cache (tools/web.sh writes the build's digest below); a new build fills
// its cache when the browser installs it and removes the old one. Requests go to the network
// first, so an online visit always gets the build being served, and to the cache when the
// network fails.
'use strict';
const SESTAVENI = '@SESTAVENI@';
const CACHE = `vorak-${SESTAVENI}`;
const SOUBORY = ['./', 'stranka.js', 'vorak.js', 'vorak.wasm', 'manifest.webmanifest',
                 'ikona.svg'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(SOUBORY)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((klice) => Promise.all(klice.filter((k) => k.startsWith('vorak-') && k !== CACHE)
                                      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  const r = e.request;
  if (r.method !== 'GET' || new URL(r.url).origin !== self.location.origin)
    return;
  e.respondWith(fetch(r, {cache: 'no-cache'}).then((odpoved) => {
    if (odpoved.ok) {
      const kopie = odpoved.clone();
      caches.open(CACHE).then((c) => c.put(r, kopie));
    }
    return odpoved;
  }, () => caches.open(CACHE).then((c) => c.match(r, {ignoreSearch: true}))
                   .then((v) => v || Response.error())));
});
