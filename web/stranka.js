// The page around the browser build: the game's 80 x 25 cells as 25 rows of text in the
// sixteen DOS colours, the keys (typed, composed, pasted, tapped) handed to the game in the
// bytes a terminal sends, the bell, taps on menu rows, a key bar on touch screens, the
// game's files carried out and back as one archive, and a new game once one has ended; its
// own texts in the language web/jazyk.js chose.
'use strict';

(function () {
  const preloz = VorakJazyk.preloz;
  const SLOUPCU = 80, RADKU = 25;
  // The main window of the game, where its menus are: columns 3..47, rows 7..23.
  const OKNO = {l: 3, t: 7, r: 47, b: 23};
  const ATR_VYBER_POZADI = 3, ATR_PISMENO = 0x24, ATR_POPISEK = 0x20;
  // What draws rather than says: frame characters, a rule of underscores, dot leaders.
  const OZDOBA = /[\u2500-\u259f]+|_{3,}|(^|\s)\.{2,}/g;

  const obrazovka = document.getElementById('obrazovka');
  const kurzorPrvek = document.getElementById('kurzor');
  const pole = document.getElementById('pole');
  const hraPrvek = document.getElementById('hra');
  const klavesnice = document.getElementById('klavesnice');
  const otoc = document.getElementById('otoc');
  const lista = document.getElementById('lista');
  const stav = document.getElementById('stav');
  const oznameni = document.getElementById('oznameni');
  const znovu = document.getElementById('znovu');
  const dotykova = window.matchMedia('(pointer: coarse)');

  // The screen as the game last sent it: a code page 852 byte and an attribute a cell.
  const znakyBunek = Array.from({length: RADKU}, () => new Uint8Array(SLOUPCU).fill(32));
  const atributyBunek = Array.from({length: RADKU}, () => new Uint8Array(SLOUPCU).fill(7));
  let glyfy = Array.from({length: 256}, (_, i) => String.fromCharCode(i));
  let kodZnaku = new Map();        // a character the game knows -> its code page byte
  const radky = [];
  for (let y = 0; y < RADKU; ++y) {
    const r = document.createElement('div');
    obrazovka.insertBefore(r, kurzorPrvek);
    radky.push(r);
  }
  const kurzor = {tvar: 0, x: 1, y: 1};

  function textRadku(y) {
    let t = '';
    for (const z of znakyBunek[y])
      t += glyfy[z];
    return t;
  }

  // Row y drawn anew: one box a run of cells of one colour, only what changed of each box
  // set. The bottom row is the canvas's.
  function kresliRadek(y) {
    if (y === RADEK_PLATNA) {
      kresliPlatno();
      return;
    }
    const z = znakyBunek[y], a = atributyBunek[y];
    const behy = [];
    for (let x = 0; x < SLOUPCU;) {
      const atr = a[x];
      let text = '';
      for (; x < SLOUPCU && a[x] === atr; ++x)
        text += glyfy[z[x]];
      rozdelOzdoby(`f${atr & 15} b${atr >> 4}`, text, behy);
    }
    // The row's boxes are kept and given their new colours and texts; only boxes that are
    // too many or too few come and go (a new screen then makes almost no new elements).
    const radek = radky[y], deti = radek.children;
    behy.forEach(([trida, text], i) => {
      let s = deti[i];
      if (!s) {
        s = document.createElement('span');
        s.appendChild(document.createTextNode(text));
        radek.appendChild(s);
      } else if (s.firstChild.data !== text) {
        s.firstChild.data = text;
      }
      if (s.className !== trida) {
        s.className = trida;
        if (trida.endsWith(' o'))
          s.setAttribute('aria-hidden', 'true');
        else
          s.removeAttribute('aria-hidden');
      }
    });
    while (deti.length > behy.length)
      radek.lastChild.remove();
  }

  // A run of one colour as boxes, the frame characters, rules and dot leaders in it boxes
  // of their own that assistive technology passes over (class "o").
  function rozdelOzdoby(trida, text, behy) {
    let od = 0;
    for (const m of text.matchAll(/[\u2500-\u259f]+|_{3,}|\.{2,}/g)) {
      if (m[0][0] === '.' && m.index > 0 && text[m.index - 1] !== ' ')
        continue; // dots after a word end it
      if (m.index > od)
        behy.push([trida, text.slice(od, m.index)]);
      behy.push([trida + ' o', m[0]]);
      od = m.index + m[0].length;
    }
    if (od < text.length)
      behy.push([trida, text.slice(od)]);
  }

  // The cell size in CSS pixels and the font's size, set by prizpusob().
  let sirkaBunky = 8, vyskaBunky = 16, velikostPisma = 13;

  // The bottom row, whose clock changes every second, is drawn on a canvas: a tick then
  // costs the browser no layout and no paint of the page, only the canvas's changed cells,
  // and that tick is all an idle tab does. Its text stays the canvas's fallback content, for
  // assistive technology and whoever reads the rows; its colours are the page's classes.
  const RADEK_PLATNA = RADKU - 1;
  const platno = document.createElement('canvas');
  const textPlatna = platno.appendChild(document.createElement('span')).appendChild(
      document.createTextNode(' '.repeat(SLOUPCU)));
  radky[RADEK_PLATNA].appendChild(platno);
  const naPlatne = {znaky: new Uint8Array(SLOUPCU), atributy: new Uint8Array(SLOUPCU)};
  let platnoCele = false;  // every cell of the canvas shows what naPlatne holds
  let paleta = null;       // [foreground, background] colours by class number
  let ucari = 0;           // the text's baseline in device pixels

  function barvyTrid() {
    const vzor = document.createElement('span');
    obrazovka.appendChild(vzor);
    const p = [[], []];
    for (let i = 0; i < 16; ++i) {
      vzor.className = `f${i} b${i}`;
      const c = getComputedStyle(vzor);
      p[0].push(c.color), p[1].push(c.backgroundColor);
    }
    vzor.remove();
    return p;
  }

  // High contrast on or off: the canvas takes the colours the page's classes have now.
  window.matchMedia('(forced-colors: active)').addEventListener('change', () => {
    paleta = null;
    platnoCele = false;
    kresliPlatno();
  });

  function kresliPlatno() {
    const z = znakyBunek[RADEK_PLATNA], a = atributyBunek[RADEK_PLATNA];
    const text = textRadku(RADEK_PLATNA);
    if (textPlatna.data !== text)
      textPlatna.data = text;
    const pomer = window.devicePixelRatio || 1;
    const sirka = Math.round(SLOUPCU * sirkaBunky * pomer), vyska = Math.round(vyskaBunky * pomer);
    const g = platno.getContext('2d');
    if (platno.width !== sirka || platno.height !== vyska || !platnoCele) {
      platno.width = sirka, platno.height = vyska;  // also resets the context
      paleta = paleta || barvyTrid();
      g.font = `${velikostPisma * pomer}px ${getComputedStyle(obrazovka).fontFamily}`;
      g.fontKerning = 'none';
      // The baseline where a line box of the row's height puts it (browsers without the
      // font's box metrics: about where a monospace font has it).
      const m = g.measureText('\u2588');
      const nad = m.fontBoundingBoxAscent, pod = m.fontBoundingBoxDescent;
      ucari = Math.round(Number.isFinite(nad + pod) ? (vyska - nad - pod) / 2 + nad : vyska * 0.8);
      platnoCele = false;
    }
    const bunka = sirkaBunky * pomer;
    for (let x = 0; x < SLOUPCU; ++x) {
      if (platnoCele && z[x] === naPlatne.znaky[x] && a[x] === naPlatne.atributy[x])
        continue;
      naPlatne.znaky[x] = z[x], naPlatne.atributy[x] = a[x];
      const l = Math.round(x * bunka), r = Math.round((x + 1) * bunka);
      g.fillStyle = paleta[1][a[x] >> 4];
      g.fillRect(l, 0, r - l, vyska);
      if (z[x] === 32)
        continue;
      g.save();
      g.beginPath();
      g.rect(l, 0, r - l, vyska);
      g.clip();
      g.fillStyle = paleta[0][a[x] & 15];
      g.fillText(glyfy[z[x]], x * bunka, ucari);
      g.restore();
    }
    platnoCele = true;
  }

  // Drawn again only when it changed: a frame of the clock's tick touches nothing else.
  let kreslenyKurzor = '';
  function kresliKurzor() {
    const x = kurzor.x - 1, y = kurzor.y - 1;
    const atr = kurzor.tvar ? atributyBunek[y][x] : 0;
    const popis = kurzor.tvar ? `${kurzor.tvar} ${x} ${y} ${atr} ${znakyBunek[y][x]} ${sirkaBunky} ${vyskaBunky}` : '';
    if (popis === kreslenyKurzor)
      return;
    kreslenyKurzor = popis;
    if (!kurzor.tvar) {
      kurzorPrvek.hidden = true;
      return;
    }
    const pomer = window.devicePixelRatio || 1;
    const vyska = kurzor.tvar === 1 ? vyskaBunky : Math.max(1, Math.round(vyskaBunky * pomer / 8)) / pomer;
    kurzorPrvek.className = kurzor.tvar === 1 ? `f${atr >> 4} b${atr & 15}` : `b${atr & 15}`;
    kurzorPrvek.textContent = kurzor.tvar === 1 ? glyfy[znakyBunek[y][x]] : '';
    Object.assign(kurzorPrvek.style, {
      left: `${x * sirkaBunky}px`, top: `${(y + 1) * vyskaBunky - vyska}px`,
      width: `${sirkaBunky}px`, height: `${vyska}px`, lineHeight: `${vyskaBunky}px`,
    });
    kurzorPrvek.hidden = false;
  }

  // A field the game asks to be typed into: a "[" and a "]" on one row of the main window
  // below every highlight bar; a short one takes a number. Null when there is none.
  let policko = null;
  function najdiPolicko() {
    const pruhy = zvyrazneni();
    const od = pruhy.length ? pruhy[pruhy.length - 1].y : OKNO.t - 1;
    for (let y = OKNO.b - 1; y >= od; --y) { // the lowest: fields are asked down the window
      const t = textRadku(y).slice(OKNO.l - 1, OKNO.r);
      const l = t.indexOf('['), r = t.indexOf(']', l + 1);
      if (l >= 0 && r > l)
        return {x: OKNO.l + l, y: y + 1, ciselne: r - l - 1 <= 8};
    }
    return null;
  }
  // The page's field goes onto the game's field in the next frame, where the browser lays
  // the page out anyway: read at once, the position would lay out every changed row within
  // the key's own time.
  let umisteni = 0;
  function nastavPolicko() {
    policko = najdiPolicko();
    klavesnice.classList.toggle('pole', !!(policko && policko.ciselne));
    const rezim = policko && policko.ciselne ? 'numeric' : 'text';
    if (pole.inputMode !== rezim)
      pole.inputMode = rezim;
    if (policko) {
      umisteni = umisteni || requestAnimationFrame(umistiPole);
    } else if (dotykova.matches && document.activeElement === pole) {
      pole.blur(); // the phone's keyboard goes when the field goes
    }
  }
  function umistiPole() {
    umisteni = 0;
    if (policko) {
      const r = obrazovka.getBoundingClientRect();
      pole.style.left = `${r.left + policko.x * sirkaBunky}px`;
      pole.style.top = `${r.top + (policko.y - 1) * vyskaBunky}px`;
    }
  }

  // ---- Fitting the picture ----
  // The font's advance and height per pixel of size, measured once the font is there: a
  // first guess of the size. The cell's width is then measured at the size chosen, as the
  // engine lays the text out (some round a monospace advance to whole pixels).
  let sirkaEm = 0.602, vyskaEm = 1.164;
  function sirkaRadku(velikost) {
    const s = document.createElement('span');
    s.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;line-height:normal;' +
                      'display:inline-block;font-kerning:none;font-variant-ligatures:none';
    s.style.fontFamily = getComputedStyle(obrazovka).fontFamily;
    s.style.fontSize = `${velikost}px`;
    s.textContent = '\u2588'.repeat(SLOUPCU);
    document.body.appendChild(s);
    const r = s.getBoundingClientRect();
    s.remove();
    return r;
  }
  function zmerPismo() {
    const r = sirkaRadku(100);
    if (r.width > 0 && r.height > 0)
      sirkaEm = r.width / SLOUPCU / 100, vyskaEm = r.height / 100;
  }

  // The visible part of the window in CSS pixels: the visual viewport where there is one (it
  // shrinks for a phone's on-screen keyboard), the layout viewport otherwise.
  function viditelne() {
    const v = window.visualViewport, e = document.documentElement;
    if (v && v.width > 0 && v.height > 0 && v.scale <= 1.001)
      return {l: v.pageLeft, t: v.pageTop, w: Math.min(v.width, e.clientWidth),
              h: Math.min(v.height, e.clientHeight)};
    return {l: 0, t: 0, w: e.clientWidth, h: e.clientHeight};
  }

  // The browser's zoom on a desktop: the window's outer width stays in the screen's pixels
  // while the page's CSS pixels grow with the zoom (Chromium; where a browser counts both in
  // CSS pixels it is 1). Taken only where it is a zoom level and what is left of the pixel ratio
  // is a screen's scale, so that a panel docked beside the page is not taken for a zoom.
  const UROVNE = [1.1, 1.25, 1.5, 1.75, 2, 2.5, 3, 4, 5];
  const MERITKA = [1, 1.25, 1.5, 1.75, 2, 2.25, 2.5, 3, 3.5, 4];
  function priblizeni() {
    if (dotykova.matches || !(window.outerWidth > 0) || !(window.innerWidth > 0))
      return 1;
    const z = window.outerWidth / window.innerWidth, pomer = window.devicePixelRatio || 1;
    const blizko = (a, b) => Math.abs(a / b - 1) < 0.02;
    const uroven = UROVNE.find((u) => blizko(z, u));
    return uroven && MERITKA.some((m) => blizko(pomer / uroven, m)) ? uroven : 1;
  }

  // The largest cells that fit, each row a whole number of device pixels high (rows that
  // end between device pixels show seams). On a touch screen the key bar goes below the
  // picture when the screen stands and beside it when it lies. Zoomed in, the picture is
  // as large as it is without the zoom, in CSS pixels, so its letters grow with the zoom, and
  // the page scrolls to show all of it.
  function prizpusob() {
    const dotyk = dotykova.matches;
    const okno = viditelne();
    const sirka = okno.w, vyska = okno.h;
    const nasirku = sirka > vyska;
    const zoom = priblizeni();
    klavesnice.hidden = !dotyk;
    hraPrvek.classList.toggle('vedle', dotyk && nasirku);
    hraPrvek.classList.toggle('priblizeno', zoom > 1);
    otoc.hidden = !(dotyk && !nasirku);
    Object.assign(hraPrvek.style, {top: `${okno.t}px`, left: `${okno.l}px`, width: `${sirka}px`,
                                   height: `${vyska}px`});
    let volnoX = sirka * zoom, volnoY = vyska * zoom - lista.offsetHeight;
    if (dotyk && nasirku)
      volnoX -= klavesnice.offsetWidth;
    else if (dotyk)
      volnoY -= klavesnice.offsetHeight + otoc.offsetHeight + 4;
    // Bound by the width, the letters fill it and a row rounds up to whole device pixels;
    // bound by the height, a row rounds down and the letters follow it.
    const pomer = window.devicePixelRatio || 1;
    let pismoX = (volnoX - 1) / (SLOUPCU * sirkaEm);
    let pismo, sirkaR = 0;
    // The size whose row, as laid out, fits: where the engine rounds the advance up, a
    // smaller size (a few tries, each from the width measured).
    for (let i = 0; i < 8; ++i) {
      const vyskaX = Math.ceil(pismoX * vyskaEm * pomer - 0.01) / pomer;
      if (vyskaX * RADKU <= volnoY) {
        pismo = pismoX, vyskaBunky = vyskaX;
      } else {
        vyskaBunky = Math.max(6, Math.floor(volnoY * pomer / RADKU)) / pomer;
        pismo = Math.min(pismoX, vyskaBunky / vyskaEm);
      }
      sirkaR = sirkaRadku(pismo).width;
      if (!(sirkaR > volnoX - 0.5) || pismo <= 1)
        break;
      pismoX = Math.min(pismo * (volnoX - 1) / sirkaR, pismo - 0.25);
    }
    sirkaBunky = sirkaR > 0 ? sirkaR / SLOUPCU : pismo * sirkaEm;
    velikostPisma = pismo;
    obrazovka.classList.toggle('cele', Number.isInteger(vyskaBunky));
    obrazovka.style.fontSize = `${pismo}px`;
    obrazovka.style.width = `${SLOUPCU * sirkaBunky}px`;
    obrazovka.style.height = `${RADKU * vyskaBunky}px`;
    for (const r of radky)
      r.style.height = r.style.lineHeight = `${vyskaBunky}px`;
    platno.style.width = `${SLOUPCU * sirkaBunky}px`;
    platno.style.height = `${vyskaBunky}px`;
    platnoCele = false;
    kresliPlatno();
    obrazovka.style.visibility = 'visible';
    kresliKurzor();
    nastavPolicko();
  }
  window.addEventListener('resize', prizpusob);
  hraPrvek.addEventListener('scroll', nastavPolicko, {passive: true}); // zoomed in: the field follows
  // The on-screen keyboard shrinks the visual viewport alone: the picture and the field go
  // where they can be seen.
  let videno = '';
  function posunuto() {
    const o = viditelne();
    const klic = `${o.l} ${o.t} ${o.w} ${o.h}`;
    if (klic !== videno)
      videno = klic, prizpusob();
  }
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', posunuto);
    window.visualViewport.addEventListener('scroll', posunuto);
  }
  dotykova.addEventListener('change', prizpusob);
  if (document.fonts)
    document.fonts.ready.then(() => { zmerPismo(); prizpusob(); });
  zmerPismo();
  prizpusob();

  // ---- Sound ----
  // One short, quiet beep. Sound starts only once the page has had a key, as browsers
  // require, and sleeps between beeps so that an idle tab does no audio work.
  let zvuk = null, uspat = 0;
  function pipni() {
    const t = zvuk.currentTime;
    const oscilator = zvuk.createOscillator();
    const hlasitost = zvuk.createGain();
    oscilator.type = 'square';
    oscilator.frequency.value = 800;
    hlasitost.gain.setValueAtTime(0.04, t);
    hlasitost.gain.exponentialRampToValueAtTime(0.0001, t + 0.12);
    oscilator.connect(hlasitost).connect(zvuk.destination);
    oscilator.start(t);
    oscilator.stop(t + 0.12);
    clearTimeout(uspat);
    uspat = setTimeout(() => zvuk.suspend(), 400);
  }
  function zvonek() {
    if (!window.AudioContext || (navigator.userActivation && !navigator.userActivation.hasBeenActive))
      return;
    zvuk = zvuk || new AudioContext();
    zvuk.resume().then(pipni, () => {});
  }

  // ---- What the screen says, for assistive technology ----
  let rekla = '';
  // The highlight bars in the main window, top to bottom: {y, x0, x1}, from 1. The lowest
  // is the one the keys move (a question under the market's goods has its own).
  function zvyrazneni() {
    const pruhy = [];
    for (let y = OKNO.t - 1; y < OKNO.b; ++y) {
      const a = atributyBunek[y];
      for (let x = OKNO.l - 1; x < OKNO.r; ++x) {
        if (a[x] >> 4 !== ATR_VYBER_POZADI)
          continue;
        let k = x;
        while (k + 1 < OKNO.r && a[k + 1] >> 4 === ATR_VYBER_POZADI)
          ++k;
        pruhy.push({y: y + 1, x0: x + 1, x1: k + 1});
        x = k;
      }
    }
    return pruhy;
  }
  function aktivni(pruhy, y) {
    return pruhy.find((p) => p.y === y) || pruhy[pruhy.length - 1] || null;
  }
  // The highlight bar the focus stands on, if it stands on one.
  function pruhFokusu(pruhy) {
    return pruhy.find((p) => p.y === fokus.y && fokus.x >= p.x0 && fokus.x <= p.x1);
  }
  // What a row says, as it would be read out: no frame characters, rules or dot leaders.
  function cisty(text) {
    return text.replace(OZDOBA, ' ').replace(/\s+/g, ' ').trim();
  }
  function textOkna(y, od = OKNO.l, po = OKNO.r) {
    return textRadku(y - 1).slice(od - 1, po);
  }
  // The options of a row (a hotkey letter before its label, or the highlight bar) blanked:
  // what is left is a question that stands beside them.
  function otazkaRadku(y, pruhy) {
    const a = atributyBunek[y - 1], z = znakyBunek[y - 1];
    let t = '';
    for (let x = OKNO.l; x <= OKNO.r; ++x) {
      const bar = pruhy.some((p) => p.y === y && x >= p.x0 && x <= p.x1);
      let volba = bar;
      if (!volba && a[x - 1] === ATR_PISMENO && a[x] === ATR_POPISEK && z[x] !== 32) {
        for (; x < OKNO.r && a[x] === ATR_POPISEK; ++x)
          ;
        volba = true;
      }
      t += volba ? ' ' : glyfy[z[x - 1]];
    }
    return cisty(t);
  }
  // The rows right above row y that go with it (down to a blank row, a field or options).
  function radkyNad(y, pruhy) {
    const radky = [];
    for (let r = y - 1; r >= OKNO.t; --r) {
      const t = textOkna(r);
      if (!t.trim() || t.includes('[') || pruhy.some((p) => p.y === r) || otazkaRadku(r, pruhy) !== cisty(t))
        break;
      radky.unshift(cisty(t));
    }
    return radky;
  }
  // What is asked, and the answer standing now: [question, answer]. The game's focus says
  // where the player is: on a highlight bar (a menu row, or an answer beside its question),
  // in a field (its prompt, on its row or above it, and what is typed), or on a message
  // (over a screen with nothing to choose, the screen's lines come first).
  function coSePta() {
    const pruhy = zvyrazneni();
    const zprava = cisty(textRadku(RADKU - 2));
    const z = pruhFokusu(pruhy);
    if (z) {
      const otazka = otazkaRadku(z.y, pruhy);
      const vybrano = cisty(textOkna(z.y, z.x0, z.x1));
      if (!otazka)
        return [zprava, vybrano];
      return [[zprava, ...radkyNad(z.y, pruhy), otazka].filter(Boolean).join(' '), vybrano];
    }
    if (policko && fokus.y === policko.y) {
      const t = textOkna(policko.y);
      const l = t.indexOf('['), r = t.indexOf(']', l + 1);
      let vyzva = cisty(t.slice(0, l));
      for (let y = policko.y - 1; !vyzva && y >= OKNO.t; --y)
        vyzva = cisty(textOkna(y));
      return [[zprava, vyzva].filter(Boolean).join(' '), cisty(t.slice(l + 1, r))];
    }
    if (fokus.y === RADKU - 1 && !pruhy.length && !policko) {
      const radky = [];
      for (let y = OKNO.t; y < OKNO.b; ++y)
        radky.push(cisty(textOkna(y)));
      return [[...radky, zprava].filter(Boolean).join(' '), ''];
    }
    const a = aktivni(pruhy, 0);
    return [zprava, a ? cisty(textOkna(a.y, a.x0, a.x1)) : ''];
  }
  // A new question is read whole, with its answer; a new answer to the same question alone.
  let reklaOtazku = null;
  function ohlas() {
    const [otazka, odpoved] = coSePta();
    const text = otazka === reklaOtazku && odpoved ? odpoved : [otazka, odpoved].filter(Boolean).join(' ');
    reklaOtazku = otazka;
    if (text !== rekla) {
      rekla = text;
      oznameni.textContent = text;
    }
  }

  // ---- The running game ----
  let hra = null;
  let jazykHry = 'cs', tabulkaHry = null;  // the game's language and its table of texts
  let skoncila = false;
  let posSnimku = [];  // waiting for the next frame (taps)

  // Where the game says the player's attention is (the chosen row, a field's insertion
  // point, a message), from 1; x 0 for nowhere.
  const fokus = {x: 0, y: 0};

  function snimek(data, n, tvar, kx, ky, fx, fy, zvuky) {
    let obsah = fx !== fokus.x || fy !== fokus.y;
    fokus.x = fx, fokus.y = fy;
    for (let i = 0; i < n; ++i) {
      const kus = data.subarray(i * 161, (i + 1) * 161);
      const y = kus[0];
      znakyBunek[y].set(kus.subarray(1, 81));
      atributyBunek[y].set(kus.subarray(81, 161));
      kresliRadek(y);
      obsah = obsah || y !== RADKU - 1;
    }
    kurzor.tvar = tvar, kurzor.x = kx, kurzor.y = ky;
    kresliKurzor();
    for (let i = 0; i < zvuky; ++i)
      zvonek();
    if (obsah) {
      nastavPolicko();
      ohlas();
    }
    const cekajici = posSnimku;
    posSnimku = [];
    for (const f of cekajici)
      f();
  }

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

  function novaHra() {
    const vstup = [];
    let probud = null, budik = 0;
    const moje = {
      vstup,
      arguments: ['--jazyk', jazykHry],
      ...(tabulkaHry ? {katalog: tabulkaHry} : {}),
      bezUloziste: () => hlas(preloz('stranka stav:50', 'Tento prohlížeč hry neukládá: uložit nepůjde.')),
      znaky: (seznam) => {
        glyfy = seznam;
        kodZnaku = new Map(seznam.map((g, i) => [g, i]).filter(([g, i]) => i >= 32));
      },
      snimek: (...a) => { if (hra === moje) snimek(...a); },
      cekej: (ms) => new Promise((hotovo) => {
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
    for (let y = 0; y < RADKU; ++y) {
      znakyBunek[y].fill(32);
      atributyBunek[y].fill(7);
      kresliRadek(y);
    }
    kurzor.tvar = 0;
    kresliKurzor();
    if (!dotykova.matches)
      pole.focus({preventScroll: true});
    VorakHra(moje);
  }

  // ---- Keys ----
  const kodovani = new TextEncoder();
  let klavesaByla = false;  // the game has had a key of the player (typed, tapped or clicked)
  function posli(text) {
    klavesaByla = true;
    if (skoncila) {
      novaHra();
      return;
    }
    if (hra && text)
      hra.prijmi(kodovani.encode(text));
  }

  // Text to the game: characters it has no cell for ring instead of vanishing unheard.
  function posliText(text) {
    let ven = '', cizi = false;
    for (const z of text) {
      if (z >= ' ' && z <= '~' || kodZnaku.has(z))
        ven += z;
      else
        cizi = true;
    }
    if (cizi)
      zvonek();
    posli(ven);
  }

  // The bytes a terminal sends for the keys without a character.
  const SEKVENCE = {
    ArrowUp: '\x1b[A', ArrowDown: '\x1b[B', ArrowRight: '\x1b[C', ArrowLeft: '\x1b[D',
    Home: '\x1b[H', End: '\x1b[F', PageUp: '\x1b[5~', PageDown: '\x1b[6~', Insert: '\x1b[2~',
    Delete: '\x1b[3~', Enter: '\r', Escape: '\x1b', Backspace: '\x7f',
    F1: '\x1bOP', F2: '\x1bOQ', F3: '\x1bOR', F4: '\x1bOS', F5: '\x1b[15~', F6: '\x1b[17~',
    F7: '\x1b[18~', F8: '\x1b[19~', F9: '\x1b[20~', F10: '\x1b[21~',
  };
  const TLACITKA = {
    esc: '\x1b', nahoru: '\x1b[A', dolu: '\x1b[B', vlevo: '\x1b[D', vpravo: '\x1b[C',
    enter: '\r', mezera: ' ', backspace: '\x7f',
  };

  let sklada = false;
  document.addEventListener('keydown', (e) => {
    if (e.target !== pole && e.target !== document.body && e.target !== document.documentElement)
      return; // a button of the page has the key
    if (sklada || e.isComposing || e.keyCode === 229)
      return;
    if (e.altKey || e.metaKey)
      return;
    if (e.key === 'Tab' && !e.ctrlKey) {
      // The game has no use for Tab: it takes the keyboard on to the page's buttons (and
      // Shift+Tab to the last of them); from there Tab comes back round to the game.
      const dalsi = [...lista.querySelectorAll('button'), znovu.querySelector('button')]
        .filter((b) => b.offsetParent);
      e.preventDefault();
      dalsi[e.shiftKey ? dalsi.length - 1 : 0].focus();
      return;
    }
    if (e.ctrlKey) {
      // Ctrl-L, Ctrl-Z and Ctrl-C mean nothing to the game here; the browser keeps them.
      const k = e.key.toLowerCase();
      if (k.length === 1 && k >= 'a' && k <= 'z' && !'lzcv'.includes(k)) {
        e.preventDefault();
        posli(String.fromCharCode(k.charCodeAt(0) - 96));
      }
      return;
    }
    const s = SEKVENCE[e.key];
    if (s !== undefined) {
      e.preventDefault();
      posli(s);
    } else if (e.target !== pole && e.key.length === 1) {
      e.preventDefault();
      posliText(e.key);
    }
  });
  // Typed and composed text arrives as input; a composition counts once it is finished.
  pole.addEventListener('compositionstart', () => { sklada = true; });
  pole.addEventListener('compositionend', (e) => {
    sklada = false;
    posliText(e.data || '');
    pole.value = '';
  });
  pole.addEventListener('input', (e) => {
    if (sklada || e.isComposing)
      return;
    if (e.inputType === 'insertFromPaste' || e.inputType === 'insertFromDrop')
      posliText(prvniRadek(e.data || pole.value));
    else if (e.inputType === 'insertLineBreak')
      posli('\r');
    else if (e.inputType === 'deleteContentBackward')
      posli('\x7f');
    else if (e.inputType && e.inputType.startsWith('insert'))
      posliText(e.data || '');
    pole.value = '';
  });
  // A paste types its first line: a newline in it is not Enter, the rest are not keys.
  function prvniRadek(text) {
    return text.split(/\r\n|\r|\n/, 1)[0].replace(/[\x00-\x1f\x7f]/g, '');
  }
  document.addEventListener('paste', (e) => {
    e.preventDefault();
    posliText(prvniRadek((e.clipboardData && e.clipboardData.getData('text/plain')) || ''));
  });

  // The keyboard stays on the page's field on a desktop; on a touch screen the field gets
  // the focus (and opens the phone's keyboard) only while the game asks for text.
  document.addEventListener('mousedown', (e) => {
    if (e.target.closest('button, input, #znovu'))
      return;
    if (dotykova.matches) {
      if (obrazovka.contains(e.target))
        e.preventDefault(); // a tap keeps the field's focus as the tap left it
      return;
    }
    e.preventDefault();
    pole.focus({preventScroll: true});
  });
  pole.addEventListener('blur', () => {
    if (!dotykova.matches && !document.activeElement?.closest?.('button, input'))
      setTimeout(() => { if (document.activeElement === document.body) pole.focus({preventScroll: true}); });
  });

  klavesnice.addEventListener('pointerdown', (e) => { e.preventDefault(); });
  klavesnice.addEventListener('mousedown', (e) => { e.preventDefault(); });
  // A key of the bar acts when the finger lifts (a tap need not become a click); a click
  // without a pointer before it is the keyboard's or assistive technology's.
  let odPrstu = -1;
  function tlacitko(e) {
    const b = e.target.closest('button');
    if (b)
      posli(TLACITKA[b.dataset.k] ?? b.dataset.k);
  }
  klavesnice.addEventListener('pointerup', (e) => {
    odPrstu = e.timeStamp;
    tlacitko(e);
  });
  klavesnice.addEventListener('click', (e) => {
    if (odPrstu < 0 || e.timeStamp - odPrstu > 800)
      tlacitko(e);
  });

  // ---- Taps ----
  // A tap on a row of a menu, of the market's goods or on "Ano"/"Ne" moves the highlight
  // there key by key, as the arrows would, and presses Enter once it is there. Menu rows are
  // those of a red hotkey before black text on green.
  function dalsiSnimek() {
    return new Promise((hotovo) => {
      const t = setTimeout(hotovo, 400);
      posSnimku.push(() => { clearTimeout(t); hotovo(); });
    });
  }
  async function klavesaASnimek(s) {
    const snimekPo = dalsiSnimek();
    posli(s);
    await snimekPo;
  }
  function volbaNaRadku(x, y) {
    const a = atributyBunek[y - 1], z = znakyBunek[y - 1];
    let nalez = 0;
    for (let c = OKNO.l; c < OKNO.r && c <= x; ++c)
      if (a[c - 1] === ATR_PISMENO && a[c] === ATR_POPISEK && z[c] !== 32)
        nalez = c;
    return nalez;
  }
  let klepani = false;
  async function klepni(x, y) {
    if (klepani || x < OKNO.l || x > OKNO.r || y < OKNO.t || y > OKNO.b)
      return;
    let z = aktivni(zvyrazneni(), y);
    if (!z)
      return;
    const naVyberu = y === z.y && x >= z.x0 && x <= z.x1;
    const cil = naVyberu ? z.x0 : volbaNaRadku(x, y);
    if (!cil)
      return;
    klepani = true;
    try {
      const stejne = (a, b) => a && b && a.y === b.y && a.x0 === b.x0;
      for (let i = 0; i < 12 && z.y !== y; ++i) {
        const od = Math.abs(z.y - y);
        await klavesaASnimek(y > z.y ? SEKVENCE.ArrowDown : SEKVENCE.ArrowUp);
        const n = aktivni(zvyrazneni(), y);
        if (!n || stejne(n, z) || Math.abs(n.y - y) >= od)
          return;
        z = n;
      }
      for (let i = 0; i < 3 && z.x0 !== cil; ++i) {
        await klavesaASnimek(cil > z.x0 ? SEKVENCE.ArrowRight : SEKVENCE.ArrowLeft);
        const n = aktivni(zvyrazneni(), y);
        if (!n || stejne(n, z))
          return;
        z = n;
      }
      if (z.y === y && z.x0 === cil)
        posli(SEKVENCE.Enter);
    } finally {
      klepani = false;
    }
  }
  // A tap is a press and release at one place (the browser need not make a click of it).
  let stisk = null;
  obrazovka.addEventListener('pointerdown', (e) => {
    stisk = e.isPrimary && e.button === 0 ? {x: e.clientX, y: e.clientY, t: e.timeStamp} : null;
  });
  obrazovka.addEventListener('pointerup', (e) => {
    const s = stisk;
    stisk = null;
    if (s && Math.hypot(e.clientX - s.x, e.clientY - s.y) < 12 && e.timeStamp - s.t < 1000)
      klepnuto(e);
  });
  function klepnuto(e) {
    if (skoncila) {
      novaHra();
      return;
    }
    if (policko) {
      pole.focus({preventScroll: true}); // a field: the phone's keyboard
      return;
    }
    if (dotykova.matches)
      pole.blur();
    const r = obrazovka.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) / sirkaBunky) + 1;
    const y = Math.floor((e.clientY - r.top) / vyskaBunky) + 1;
    klepni(x, y);
  }

  znovu.querySelector('button').addEventListener('click', novaHra);

  // ---- The game's files carried out and back: one tar archive of the files as they are ----
  const tar = {
    zapis(soubory) {
      const kusy = [];
      const cas = Math.floor(Date.now() / 1000);
      for (const [jmeno, data] of soubory) {
        const h = new Uint8Array(512);
        const pole8 = (od, text) => { for (let i = 0; i < text.length; ++i) h[od + i] = text.charCodeAt(i); };
        const osmickove = (n, delka) => n.toString(8).padStart(delka - 1, '0');
        pole8(0, jmeno);
        pole8(100, '0000644\0');
        pole8(108, '0000000\0');
        pole8(116, '0000000\0');
        pole8(124, osmickove(data.length, 12) + '\0');
        pole8(136, osmickove(cas, 12) + '\0');
        pole8(148, '        ');
        h[156] = 0x30;
        pole8(257, 'ustar\x0000');
        let soucet = 0;
        for (const b of h)
          soucet += b;
        pole8(148, soucet.toString(8).padStart(6, '0') + '\0 ');
        kusy.push(h, data, new Uint8Array((512 - data.length % 512) % 512));
      }
      kusy.push(new Uint8Array(1024));
      return new Blob(kusy, {type: 'application/x-tar'});
    },
    // The regular files of an archive (name -> bytes), or null when it is no tar archive.
    cti(bajty) {
      const soubory = new Map();
      const text = (od, delka) => {
        let t = '';
        for (let i = od; i < od + delka && bajty[i]; ++i)
          t += String.fromCharCode(bajty[i]);
        return t;
      };
      for (let od = 0; od + 512 <= bajty.length;) {
        if (bajty.subarray(od, od + 512).every((b) => b === 0))
          break;
        let soucet = 0;
        for (let i = 0; i < 512; ++i)
          soucet += i >= 148 && i < 156 ? 32 : bajty[od + i];
        if (parseInt(text(od + 148, 8).trim(), 8) !== soucet)
          return null;
        const delka = parseInt(text(od + 124, 12).trim() || '0', 8);
        const typ = bajty[od + 156];
        const jmeno = (text(od + 345, 155) ? text(od + 345, 155) + '/' : '') + text(od, 100);
        if ((typ === 0x30 || typ === 0) && od + 512 + delka <= bajty.length)
          soubory.set(jmeno.replace(/^(\.\/)+/, ''), bajty.slice(od + 512, od + 512 + delka));
        od += 512 + Math.ceil(delka / 512) * 512;
      }
      return soubory;
    },
  };

  function hlas(text) {
    stav.textContent = text;
  }
  // A translated text with the names in place of its %s.
  function sPoli(text, jmena) {
    return text.replace('%s', () => jmena.join(', '));
  }

  document.getElementById('stahni').addEventListener('click', async () => {
    if (!hra || !hra.soubory)
      return;
    const soubory = [...(await hra.soubory.soubory())].sort(([a], [b]) => a.localeCompare(b));
    if (!soubory.length) {
      hlas(preloz('stranka stav:50', 'Zatím nejsou uložené žádné hry.'));
      return;
    }
    const odkaz = document.createElement('a');
    odkaz.href = URL.createObjectURL(tar.zapis(soubory));
    odkaz.download = 'vorak-hry.tar';
    document.body.appendChild(odkaz);
    odkaz.click();
    odkaz.remove();
    setTimeout(() => URL.revokeObjectURL(odkaz.href), 10000);
    hlas(sPoli(preloz('stranka stav:50', 'Staženo: %s'), soubory.map(([j]) => j)));
  });

  const vyberSouboru = document.getElementById('soubor');
  document.getElementById('nahraj').addEventListener('click', () => vyberSouboru.click());
  vyberSouboru.addEventListener('change', async () => {
    const nove = new Map();
    for (const f of vyberSouboru.files) {
      const bajty = new Uint8Array(await f.arrayBuffer());
      const archiv = /\.tar$/i.test(f.name) ? tar.cti(bajty) : null;
      if (archiv)
        for (const [j, d] of archiv)
          nove.set(j.split('/').pop(), d);
      else
        nove.set(f.name, bajty);
    }
    vyberSouboru.value = '';
    if (!hra || !hra.soubory)
      return;
    for (const j of [...nove.keys()])
      if (!hra.soubory.jmeno.test(j))
        nove.delete(j);
    if (!nove.size) {
      hlas(preloz('stranka stav:50', 'V souboru nejsou žádné soubory hry Vorak.'));
      return;
    }
    const mame = await hra.soubory.soubory();
    const nahradi = [...nove.keys()].filter((j) => mame.has(j)).sort();
    if (nahradi.length && !window.confirm(sPoli(preloz('stranka dotaz:60', 'Nahradit uložené soubory %s?'), nahradi))) {
      hlas(preloz('stranka stav:50', 'Nic nebylo nahráno.'));
      return;
    }
    const ok = await hra.soubory.nahrad(nove);
    hlas(ok ? sPoli(preloz('stranka stav:50', 'Nahráno: %s'), [...nove.keys()].sort())
            : preloz('stranka stav:50', 'Tento prohlížeč hry neukládá.'));
  });

  // The 25 rows of the screen as text, for whoever wants to read the page (tests do).
  Object.defineProperty(window, 'vorakObrazovka', {
    value: () => Array.from({length: RADKU}, (_, y) => textRadku(y)),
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
        if (drivejsi && !klavesaByla) {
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
    prizpusob(); // the key bar's and the hint's words may take other room
    novaHra();
  });
})();
