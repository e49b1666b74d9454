// The game's host in the page around the browser build: the game's code fetched once and a
// game started on it, its frames handed to the picture (web/obraz.js), the keys
// (web/vstup.js) and the archive of its files (web/archiv.js) given the running game, a new
// game once one has ended, the service worker, and the page's own texts in the language
// web/jazyk.js chose.
'use strict';

(function () {
  const preloz = VorakJazyk.preloz;
  const O = VorakObraz;
  const pole = document.getElementById('pole');
  const stav = document.getElementById('stav');
  const znovu = document.getElementById('znovu');
  const sdileni = document.getElementById('sdileni');
  const textSdileni = sdileni.querySelector('textarea');

  // ---- The running game ----
  let hra = null;
  let jazykHry = 'cs', tabulkaHry = null;  // the game's language and its table of texts
  let skoncila = false;

  // The game's compiled code, fetched once for every game of the page: compressed
  // (vorak.wasm.gz, unpacked here, which a host may also have unpacked on the way), or as it is
  // where the browser cannot unpack; compiled from its bytes, so that a host that names its
  // type wrongly does not matter. A page that may not fetch it (a sandboxed frame has an
  // origin of its own, which a plain server does not let read the file) loads the same bytes
  // as a script instead.
  let kod = null, kodZeSkriptu = false;
  async function bajtyKodu() {
    const gz = typeof DecompressionStream === 'function';
    const r = await fetch(gz ? 'vorak.wasm.gz' : 'vorak.wasm');
    if (!r.ok)
      throw new Error(`vorak.wasm: ${r.status}`);
    const bajty = new Uint8Array(await r.arrayBuffer());
    if (!gz || bajty[0] !== 0x1f || bajty[1] !== 0x8b)
      return bajty;
    const proud = new Blob([bajty]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(proud).arrayBuffer());
  }
  function nactiKod() {
    const zeSkriptu = () => new Promise((hotovo, chyba) => {
      kodZeSkriptu = true;
      const skript = document.createElement('script');
      skript.src = 'vorak.wasm.js';
      skript.onload = () => {
        const b = atob(self.vorakWasm);
        const bajty = new Uint8Array(b.length);
        for (let i = 0; i < b.length; ++i)
          bajty[i] = b.charCodeAt(i);
        delete self.vorakWasm;
        skript.remove();
        hotovo(WebAssembly.compile(bajty));
      };
      skript.onerror = chyba;
      document.head.appendChild(skript);
    });
    kod = kod || bajtyKodu().then((b) => WebAssembly.compile(b)).catch(zeSkriptu);
    return kod;
  }

  // A daily game (--denni: today's, by the browser's clock in UTC, or the address's day) or
  // a classic one.
  function novaHra(denni) {
    const vstup = [];
    let probud = null, budik = 0;
    const moje = {
      vstup,
      arguments: ['--jazyk', jazykHry, ...(denni === true ? ['--denni', ...denDenni] : [])],
      ...(tabulkaHry ? {katalog: tabulkaHry} : {}),
      bezUloziste: () => hlas(preloz('stranka stav:50', 'Tento prohlížeč hry neukládá: uložit nepůjde.')),
      znaky: O.znaky,
      snimek: (...a) => { if (hra === moje) O.snimek(...a); },
      sdileni: (text) => {
        adresaTabule((/\d{4}-\d{2}-\d{2}/.exec(text) || [''])[0]).then((adresa) => {
          textSdileni.value = text.trim() + (adresa ? `\n${adresa}` : '');
          textSdileni.rows = textSdileni.value.split('\n').length;
          sdileni.hidden = hra !== moje;
        });
      },
      cekej: (ms) => new Promise((hotovo) => {
        if (hra !== moje)
          return; // a game another has replaced waits for ever, and is let go
        if (vstup.length)
          return hotovo();
        probud = () => {
          clearTimeout(budik);
          probud = null;
          hotovo();
        };
        if (ms >= 0)
          budik = setTimeout(probud, ms);
      }),
      konec: () => {
        if (moje.soubory)
          moje.soubory.zavri();
        if (hra !== moje)
          return;
        skoncila = true;
        znovu.hidden = false;
      },
      prijmi: (bajty) => {
        vstup.push(bajty);
        if (probud)
          probud();
      },
      instantiateWasm: (importy, hotovo) => {
        nactiKod().then((m) => WebAssembly.instantiate(m, importy))
          .then((instance) => hotovo(instance))
          .catch((e) => {
            hlas(preloz('stranka stav:50', 'Hru se nepodařilo načíst.'));
            console.error(preloz('stranka konzole:80', 'vorak: hra se nenačetla'), e);
          });
        return {};
      },
      onAbort: (duvod) => {
        console.error(preloz('stranka konzole:80', 'vorak: hra spadla'), duvod);
        moje.konec();
      },
    };
    hra = moje;
    skoncila = false;
    znovu.hidden = true;
    sdileni.hidden = true;
    O.vycisti();
    if (!O.dotykova.matches)
      pole.focus({preventScroll: true});
    VorakHra(moje);
  }

  // The page's status line.
  function hlas(text) {
    stav.textContent = text;
  }

  // Served by vorak-server (the page under /hra/, its API beside it), the result to share
  // ends with the address of the day's board there; asked once, when a daily ends.
  let uServeru = null;
  function adresaTabule(den) {
    uServeru = uServeru || (location.pathname.startsWith('/hra/')
      ? fetch(new URL('/api/zdravi', location.href), {signal: AbortSignal.timeout(5000)})
        .then((r) => r.ok, () => false)
      : Promise.resolve(false));
    return uServeru.then((ano) => ano && den ? `${location.origin}/?den=${den}` : '');
  }

  // ?denni=YYYY-MM-DD: the day the daily voyage button plays in place of today, a date of the
  // calendar as the game's --denni takes it; another value is named and today's played.
  const denDenni = (() => {
    const t = new URLSearchParams(location.search).get('denni');
    if (t === null)
      return [];
    const c = /^(\d{4})-(\d{2})-(\d{2})$/.exec(t), d = new Date(0);
    if (c)
      d.setUTCFullYear(+c[1], c[2] - 1, +c[3]);
    if (c && +c[1] >= 1 && d.getUTCFullYear() === +c[1] && d.getUTCMonth() === c[2] - 1 &&
        d.getUTCDate() === +c[3])
      return [t];
    hlas(preloz('stranka stav:50', 'Den plavby v adrese musí být RRRR-MM-DD, ne %s').replace('%s', () => t));
    return [];
  })();

  const klavesy = VorakVstup({hra: () => hra, skoncila: () => skoncila, novaHra});
  VorakArchiv({hra: () => hra, hlas});
  znovu.querySelector('button').addEventListener('click', () => novaHra());
  document.getElementById('denni').addEventListener('click', () => novaHra(true));
  // The daily's result to the clipboard; where that is refused, selected to copy by hand.
  sdileni.querySelector('button').addEventListener('click', () => {
    const vyber = () => textSdileni.select();
    try {
      navigator.clipboard.writeText(textSdileni.value).catch(vyber);
    } catch (e) {
      vyber();
    }
  });

  // Offline after one visit: the service worker keeps the page's files. The files this page
  // loaded on demand before a service worker took it (the first visit, a new build) are
  // fetched once more through it, which keeps them too: the language's catalogue, and the
  // game's code as a script where the page had to load it so. A new build that the worker
  // takes while this page was already a worker's starts at once while the game has had no
  // key yet; otherwise on the next visit.
  try {
    if (navigator.serviceWorker && window.isSecureContext) {
      const drivejsi = navigator.serviceWorker.controller;
      navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (drivejsi && !klavesy.klavesaByla()) {
          location.reload();
          return;
        }
        if (VorakJazyk.jazyk !== 'cs')
          fetch(`katalog-${VorakJazyk.jazyk}.js`).catch(() => {});
        if (kodZeSkriptu)
          fetch('vorak.wasm.js').catch(() => {});
      });
      navigator.serviceWorker.register('sw.js').catch(() => {});
    }
  } catch (e) {}

  // The page's own texts in its language: an element's text by its data-preklad, its
  // aria-label by data-preklad-popis (the context of the catalogue either way).
  function prelozStranku() {
    for (const p of document.querySelectorAll('[data-preklad]'))
      p.textContent = preloz(p.dataset.preklad, p.textContent.trim().split(/\s+/).join(' '));
    for (const p of document.querySelectorAll('[data-preklad-popis]'))
      p.setAttribute('aria-label', preloz(p.dataset.prekladPopis, p.getAttribute('aria-label')));
  }

  // Czech needs no catalogue; another language starts once its catalogue is in.
  VorakJazyk.nacti().then((tabulka) => {
    jazykHry = VorakJazyk.jazyk;
    tabulkaHry = tabulka;
    if (tabulka)
      prelozStranku();
    O.prizpusob(); // the key bar's and the hint's words may take other room
    novaHra();
  });
})();
