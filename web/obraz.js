// The page's picture of the game: the 80 x 25 cells drawn in the sixteen DOS colours on a
// canvas over rows 1..24 and one of the bottom row, over the 25 rows' text, the cursor, the page's field laid on the game's, the
// picture fitted to the window and the key bar beside it, the bell, and what the screen
// says for assistive technology. The game's host (web/stranka.js) hands it the frames.
'use strict';

window.VorakObraz = (function () {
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
  const oznameni = document.getElementById('oznameni');
  const dotykova = window.matchMedia('(pointer: coarse)');

  // The screen as the game last sent it: a code page 852 byte and an attribute a cell.
  const znakyBunek = Array.from({length: RADKU}, () => new Uint8Array(SLOUPCU).fill(32));
  const atributyBunek = Array.from({length: RADKU}, () => new Uint8Array(SLOUPCU).fill(7));
  let glyfy = Array.from({length: 256}, (_, i) => String.fromCharCode(i));
  let kodZnaku = new Map();        // a character the game knows -> its code page byte
  // The glyphs the game gives its 256 codes.
  function znaky(seznam) {
    glyfy = seznam;
    kodZnaku = new Map(seznam.map((g, i) => [g, i]).filter(([g, i]) => i >= 32));
  }
  const radky = [];
  for (let y = 0; y < RADKU; ++y) {
    const r = document.createElement('div');
    obrazovka.insertBefore(r, kurzorPrvek);
    radky.push(r);
  }
  const kurzor = {tvar: 0, x: 1, y: 1};
  // Where the game says the player's attention is (the chosen row, a field's insertion
  // point, a message), from 1; x 0 for nowhere.
  const fokus = {x: 0, y: 0};

  function textRadku(y) {
    let t = '';
    for (const z of znakyBunek[y])
      t += glyfy[z];
    return t;
  }

  // Row y drawn anew: its cells on the picture's canvas at once, its text into the row's
  // boxes after that canvas is painted. The bottom row is a canvas of its own.
  function kresliRadek(y) {
    if (y === RADEK_PLATNA) {
      kresliPlatno();
      return;
    }
    kresliNaObraz(y);
    zmenene.add(y);
    odlozeno = odlozeno || requestAnimationFrame(() => setTimeout(textyRadku));
  }
  // The rows' texts, unseen, follow the canvas once it is painted, so that the frame that
  // shows a key's picture lays out no text.
  const zmenene = new Set();
  let odlozeno = 0;
  function textyRadku() {
    odlozeno = 0;
    for (const y of zmenene)
      textRadkuDoBoxu(y);
    zmenene.clear();
  }
  // A row's text as boxes: one a stretch between the frame characters, rules and dot
  // leaders, which are boxes of their own, only what changed of each box set.
  function textRadkuDoBoxu(y) {
    const behy = rozdelOzdoby(textRadku(y));
    // The row's boxes are kept and given their new texts; only boxes that are too many or
    // too few come and go (a new screen then makes almost no new elements).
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
        if (trida === 'o')
          s.setAttribute('aria-hidden', 'true');
        else
          s.removeAttribute('aria-hidden');
      }
    });
    while (deti.length > behy.length)
      radek.lastChild.remove();
  }

  // A row's text as [class, text] pieces, the frame characters, rules and dot leaders in it
  // pieces of their own that assistive technology passes over (class "o").
  function rozdelOzdoby(text) {
    const behy = [];
    let od = 0;
    for (const m of text.matchAll(/[\u2500-\u259f]+|_{3,}|\.{2,}/g)) {
      if (m[0][0] === '.' && m.index > 0 && text[m.index - 1] !== ' ')
        continue; // dots after a word end it
      if (m.index > od)
        behy.push(['', text.slice(od, m.index)]);
      behy.push(['o', m[0]]);
      od = m.index + m[0].length;
    }
    if (od < text.length)
      behy.push(['', text.slice(od)]);
    return behy;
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
    pripravObraz();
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

  // Rows 1..24 on one canvas laid over their text, which the browser paints as one picture
  // however many colours the rows have and lays out no box for: of each stretch of changed
  // cells the backgrounds a run of one colour at a time, then the glyphs, clipped to the
  // stretch. Its colours are the page's classes, as the bottom row's.
  const platnoObrazu = document.createElement('canvas');
  platnoObrazu.className = 'obraz';
  platnoObrazu.setAttribute('aria-hidden', 'true');
  obrazovka.insertBefore(platnoObrazu, kurzorPrvek);
  let kontextObrazu = null, rozestup = null;
  function pripravObraz() {
    const pomer = window.devicePixelRatio || 1;
    platnoObrazu.width = Math.round(SLOUPCU * sirkaBunky * pomer);
    platnoObrazu.height = Math.round(RADEK_PLATNA * vyskaBunky * pomer);
    platnoObrazu.style.width = `${SLOUPCU * sirkaBunky}px`;
    platnoObrazu.style.height = `${RADEK_PLATNA * vyskaBunky}px`;
    const g = kontextObrazu = platnoObrazu.getContext('2d', {alpha: false});
    paleta = paleta || barvyTrid();
    g.font = `${velikostPisma * pomer}px ${getComputedStyle(obrazovka).fontFamily}`;
    g.fontKerning = 'none';
    // Where the canvas spaces letters, a run's letters are spaced to the cells as the rows
    // lay them out; elsewhere each letter is drawn at its cell.
    rozestup = null;
    if ('letterSpacing' in g) {
      const posun = SLOUPCU * sirkaBunky * pomer - g.measureText('\u2588'.repeat(SLOUPCU)).width;
      g.letterSpacing = rozestup = `${posun / SLOUPCU}px`;
    }
    for (let y = 0; y < RADEK_PLATNA; ++y) {
      naObrazu[y].cely = false;
      kresliNaObraz(y);
    }
  }
  // What the canvas shows of each row; a row drawn anew redraws only its cells that changed,
  // a stretch at a time (stretches a few cells apart drawn as one).
  const naObrazu = Array.from({length: RADEK_PLATNA}, () => ({
    znaky: new Uint8Array(SLOUPCU), atributy: new Uint8Array(SLOUPCU), cely: false}));
  function kresliNaObraz(y) {
    if (!kontextObrazu)
      return;
    const z = znakyBunek[y], a = atributyBunek[y], n = naObrazu[y];
    const zmena = (x) => !n.cely || z[x] !== n.znaky[x] || a[x] !== n.atributy[x];
    for (let x = 0; x < SLOUPCU; ++x) {
      if (!zmena(x))
        continue;
      let po = x + 1;
      for (let k = po; k < SLOUPCU && k < po + 4; ++k)
        if (zmena(k))
          po = k + 1;
      kresliUsek(y, x, po);
      x = po;
    }
    n.znaky.set(z);
    n.atributy.set(a);
    n.cely = true;
  }
  function kresliUsek(y, od, po) {
    const g = kontextObrazu, z = znakyBunek[y], a = atributyBunek[y];
    const pomer = window.devicePixelRatio || 1;
    const bunka = sirkaBunky * pomer, vyska = Math.round(vyskaBunky * pomer), t = y * vyska;
    for (let x = od; x < po;) {
      const pozadi = a[x] >> 4, l = Math.round(x * bunka);
      for (++x; x < po && a[x] >> 4 === pozadi; ++x)
        ;
      g.fillStyle = paleta[1][pozadi];
      g.fillRect(l, t, Math.round(x * bunka) - l, vyska);
    }
    g.save();
    g.beginPath();
    g.rect(Math.round(od * bunka), t, Math.round(po * bunka) - Math.round(od * bunka), vyska);
    g.clip();
    if (rozestup === null) {
      let barva = -1;
      for (let x = od; x < po; ++x) {
        if (z[x] === 32)
          continue;
        if ((a[x] & 15) !== barva)
          barva = a[x] & 15, g.fillStyle = paleta[0][barva];
        g.fillText(glyfy[z[x]], x * bunka, t + ucari);
      }
    } else {
      // A run of one colour at a time, its letters spaced to the cells.
      for (let x = od; x < po;) {
        for (; x < po && z[x] === 32; ++x)
          ;
        if (x === po)
          break;
        const barva = a[x] & 15, zacatek = x;
        let text = '', konec = x;
        for (; x < po && ((a[x] & 15) === barva || z[x] === 32); ++x) {
          text += glyfy[z[x]];
          if (z[x] !== 32)
            konec = x + 1;
        }
        g.fillStyle = paleta[0][barva];
        g.fillText(text.slice(0, konec - zacatek), zacatek * bunka, t + ucari);
      }
    }
    g.restore();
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
  // Where a run's text sits in a row of the given height, laid out as the engine lays it out:
  // [above it, below it] in CSS pixels. A run's background is stretched by as much, so that
  // it fills its row without a box of its own.
  function okrajeBehu(velikost, vyska) {
    const r = document.createElement('div');
    r.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;font-kerning:none;' +
                      'font-variant-ligatures:none';
    r.style.fontFamily = getComputedStyle(obrazovka).fontFamily;
    r.style.fontSize = `${velikost}px`;
    r.style.height = r.style.lineHeight = `${vyska}px`;
    const s = r.appendChild(document.createElement('span'));
    s.textContent = '\u2588';
    document.body.appendChild(r);
    const a = r.getBoundingClientRect(), b = s.getBoundingClientRect();
    r.remove();
    return [Math.max(0, b.top - a.top), Math.max(0, a.bottom - b.bottom)];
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
    const [nad, pod] = okrajeBehu(pismo, vyskaBunky);
    obrazovka.style.setProperty('--nad', `${nad}px`);
    obrazovka.style.setProperty('--pod', `${pod}px`);
    obrazovka.style.width = `${SLOUPCU * sirkaBunky}px`;
    obrazovka.style.height = `${RADKU * vyskaBunky}px`;
    for (const r of radky)
      r.style.height = r.style.lineHeight = `${vyskaBunky}px`;
    platno.style.width = `${SLOUPCU * sirkaBunky}px`;
    platno.style.height = `${vyskaBunky}px`;
    platnoCele = false;
    kresliPlatno();
    pripravObraz();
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

  // ---- The frames ----
  let poSnimku = [];  // waiting for the next frame (taps)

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
    const cekajici = poSnimku;
    poSnimku = [];
    for (const f of cekajici)
      f();
  }

  // A new game's picture: blank, no cursor.
  function vycisti() {
    for (let y = 0; y < RADKU; ++y) {
      znakyBunek[y].fill(32);
      atributyBunek[y].fill(7);
      kresliRadek(y);
    }
    kurzor.tvar = 0;
    kresliKurzor();
  }

  // The cell at a point of the window, from 1.
  function bunkaNa(klientX, klientY) {
    const r = obrazovka.getBoundingClientRect();
    return {x: Math.floor((klientX - r.left) / sirkaBunky) + 1,
            y: Math.floor((klientY - r.top) / vyskaBunky) + 1};
  }

  // The 25 rows of the screen as text, for whoever wants to read the page (tests do).
  Object.defineProperty(window, 'vorakObrazovka', {
    value: () => Array.from({length: RADKU}, (_, y) => textRadku(y)),
  });

  return {
    OKNO, ATR_PISMENO, ATR_POPISEK, znakyBunek, atributyBunek, dotykova,
    znaky, znaZnak: (z) => kodZnaku.has(z), snimek, vycisti, prizpusob, zvonek, zvyrazneni,
    aktivni, bunkaNa, policko: () => policko, poSnimku: (f) => { poSnimku.push(f); },
  };
})();
