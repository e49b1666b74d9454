// Keeps the page's files, so that after one visit the game starts and plays offline. Each
// build has its own cache (tools/web.sh writes the build's digest below); a new build fills
// its cache when the browser installs it and removes the old one. Requests are answered from
// the cache at once, whatever the network does (refused, or accepted and never answered), and
// go to the network only for a file the cache does not hold yet, which is then kept. A new
// build comes through the browser's own check of this script on every visit; the page then
// takes it (web/stranka.js). A language's catalogue (katalog-<code>.js) and the game's code as
// a script (vorak.wasm.js) are not among the files every visit needs: each is cached when a
// page loads it, and a new build fetches anew those the old cache held.
'use strict';
const SESTAVENI = '@SESTAVENI@';
const CACHE = `vorak-${SESTAVENI}`;
// The game's code compressed where the page can unpack it, as it is otherwise.
const KOD = typeof DecompressionStream === 'function' ? 'vorak.wasm.gz' : 'vorak.wasm';
const SOUBORY = ['./', 'katalogy.js', 'jazyk.js', 'obraz.js', 'vstup.js', 'archiv.js',
                 'svet.js', 'stranka.js', 'vorak.js', 'manifest.webmanifest', 'ikona.svg'];
const NA_VYZADANI = /\/(katalog-[a-z]+\.js|vorak\.wasm\.js)$/;

// The files on demand the old caches held, for the new build to fetch (a failure loses only
// that one).
async function stareNaVyzadani() {
  const adresy = new Set();
  for (const k of await caches.keys())
    if (k.startsWith('vorak-') && k !== CACHE)
      for (const r of await (await caches.open(k)).keys())
        if (NA_VYZADANI.test(new URL(r.url).pathname))
          adresy.add(r.url);
  return [...adresy];
}

// Past the browser's own cache: a new build's files as the server has them now.
const zeSite = (adresa) => new Request(adresa, {cache: 'no-cache'});

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then(async (c) => {
    await c.addAll(SOUBORY.map(zeSite));
    // The code in the form the page will fetch; where the host refuses that, as the script
    // the page then loads.
    await c.add(zeSite(KOD)).catch(() => c.add(zeSite('vorak.wasm.js')));
    await Promise.all((await stareNaVyzadani()).map((a) => c.add(zeSite(a)).catch(() => {})));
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
  e.respondWith(caches.open(CACHE).then(async (c) => {
    const ulozena = await c.match(r, {ignoreSearch: true});
    if (ulozena)
      return ulozena;
    const odpoved = await fetch(r);
    if (odpoved.ok)
      await c.put(r, odpoved.clone());
    return odpoved;
  }));
});
