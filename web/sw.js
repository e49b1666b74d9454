// Keeps the page's files, so that after one visit the game starts and plays offline. Each
// build has its own cache (tools/web.sh writes the build's digest below); a new build fills
// its cache when the browser installs it and removes the old one. Requests go to the network
// first, so an online visit always gets the build being served, and to the cache when the
// network fails. A language's catalogue (katalog-<code>.js) is not among the files every
// visit needs: it is cached when a page of that language loads it, and a new build fetches
// anew those the old cache held.
'use strict';
const SESTAVENI = '@SESTAVENI@';
const CACHE = `vorak-${SESTAVENI}`;
const SOUBORY = ['./', 'katalogy.js', 'jazyk.js', 'stranka.js', 'vorak.js', 'vorak.wasm',
                 'manifest.webmanifest', 'ikona.svg'];
const KATALOG = /\/katalog-[a-z]+\.js$/;

// The catalogues the old caches held, for the new build to fetch (a failure loses only that).
async function stareKatalogy() {
  const adresy = new Set();
  for (const k of await caches.keys())
    if (k.startsWith('vorak-') && k !== CACHE)
      for (const r of await (await caches.open(k)).keys())
        if (KATALOG.test(new URL(r.url).pathname))
          adresy.add(r.url);
  return [...adresy];
}

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then(async (c) => {
    await c.addAll(SOUBORY);
    await Promise.all((await stareKatalogy()).map((a) => c.add(new Request(a, {cache: 'no-cache'})).catch(() => {})));
  }).then(() => self.skipWaiting()));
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
