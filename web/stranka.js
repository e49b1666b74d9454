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
  const klavesnice = document.getElementById('klavesnice');
  const zaznamenavat = document.getElementById('zaznamenavat');
  const svet = VorakSvet(document.getElementById('svet'));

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

  // Every game is recorded unless the player turned it off; the choice is remembered.
  const KLIC_ZAZNAMU = 'vorak-zaznamenavat';
  function nastavZaznam(zapnuto) {
    zaznamenavat.setAttribute('aria-pressed', String(zapnuto));
    try { localStorage.setItem(KLIC_ZAZNAMU, zapnuto ? '1' : '0'); } catch (e) { /* this visit only */ }
  }
  try {
    if (localStorage.getItem(KLIC_ZAZNAMU) === '0')
      zaznamenavat.setAttribute('aria-pressed', 'false');
  } catch (e) {}
  const zaznamZapnut = () => zaznamenavat.getAttribute('aria-pressed') !== 'false';
  zaznamenavat.addEventListener('click', () => nastavZaznam(!zaznamZapnut()));

  // ?seminko=N: the first game of the visit plays from seed N, as --seed N.
  let seminko = null;
  const zadaneSeminko = new URLSearchParams(location.search).get('seminko');
  if (zadaneSeminko !== null) {
    if (/^[0-9]{1,10}$/.test(zadaneSeminko) && Number(zadaneSeminko) <= 4294967295)
      seminko = zadaneSeminko;
    else
      setTimeout(() => hlas(preloz('stranka stav:50', 'Semínko musí být 0..4294967295; hra začne bez něj.')));
  }

  // The table of a language's texts for the game, as katalog-<code>.js has it (loaded as a
  // script, as web/jazyk.js does), or null.
  function tabulkaJazyka(kod) {
    if (kod === jazykHry)
      return Promise.resolve(tabulkaHry);
    const mame = () => self.VORAK_KATALOGY && self.VORAK_KATALOGY[kod] && self.VORAK_KATALOGY[kod].hra;
    if (mame())
      return Promise.resolve(mame());
    return new Promise((hotovo) => {
      const skript = document.createElement('script');
      skript.src = `katalog-${kod}.js`;
      skript.onload = () => hotovo(mame() || null);
      skript.onerror = () => hotovo(null);
      document.head.appendChild(skript);
    });
  }

  // A daily game (--denni: today's, by the browser's clock in UTC, or the address's day) or a
  // classic one; or, with `zaznam` (a record's bytes), that record played back.
  function novaHra(denni, zaznam, katalog) {
    const vstup = [];
    let probud = null, budik = 0;
    const volby = zaznam ? ['--prehraj', '/zaznam.txt']
      : [...(denni === true ? ['--denni', ...denDenni] : []), ...(seminko !== null ? ['--seed', seminko] : []),
         ...(zaznamZapnut() ? [] : ['--bez-zaznamu'])];
    seminko = null;
    katalog = zaznam ? katalog : tabulkaHry;
    const moje = {
      vstup,
      arguments: ['--jazyk', jazykHry, ...volby],
      ...(katalog ? {katalog} : {}),
      ...(zaznam ? {zaznam, print: hlas, printErr: hlas} : {}),
      zaznamHry: (text) => svet.posli(text),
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
        klavesnice.classList.remove('prehravani');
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
    klavesnice.classList.toggle('prehravani', !!zaznam);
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

  // A record played back in the page, in its own language: the game in play is dropped.
  async function prehraj(bajty) {
    const text = new TextDecoder().decode(bajty.subarray(0, 4096));
    const jazyk = (/^jazyk ([a-z]+) /m.exec(text) || [])[1] || 'cs';
    const katalog = jazyk === 'cs' ? tabulkaHry : await tabulkaJazyka(jazyk);
    hlas('');
    novaHra(false, bajty, katalog);
  }
  const souborZaznamu = document.getElementById('soubor-zaznamu');
  document.getElementById('prehraj').addEventListener('click', () => souborZaznamu.click());
  souborZaznamu.addEventListener('change', async () => {
    const f = souborZaznamu.files[0];
    souborZaznamu.value = '';
    if (f)
      prehraj(new Uint8Array(await f.arrayBuffer()));
  });
  // The latest of the page's own records.
  document.getElementById('posledni').addEventListener('click', async () => {
    const soubory = hra && hra.soubory ? await hra.soubory.soubory() : new Map();
    const jmena = [...soubory.keys()].filter((j) => j.startsWith('zaznamy/')).sort();
    if (!jmena.length)
      return hlas(preloz('stranka stav:50', 'Zatím tu není žádný záznam hry.'));
    prehraj(soubory.get(jmena[jmena.length - 1]));
  });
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
    // ?zaznam=ADDRESS (a board's link to watch a game): that record, from this origin only.
    const adresa = new URLSearchParams(location.search).get('zaznam');
    let url = null;
    try {
      url = adresa && new URL(adresa, location.href);
    } catch (e) {}
    if (url && url.origin === location.origin)
      fetch(url).then((r) => r.ok ? r.arrayBuffer() : Promise.reject(r.status))
        .then((b) => prehraj(new Uint8Array(b)))
        .catch(() => {
          hlas(preloz('stranka stav:50', 'Záznam se nepodařilo načíst.'));
          novaHra();
        });
    else
      novaHra();
    svet.zacni();
  });
})();
