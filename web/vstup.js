// The keys (typed, composed, pasted, the key bar's) handed to the game in the bytes a
// terminal sends, and taps on menu rows. `hostitel` is the game's host (web/stranka.js): its
// running game, whether that has ended, and a new one.
'use strict';

window.VorakVstup = function (hostitel) {
  const {OKNO, ATR_PISMENO, ATR_POPISEK, znakyBunek, atributyBunek, dotykova, znaZnak, zvonek,
         zvyrazneni, aktivni} = VorakObraz;
  const obrazovka = document.getElementById('obrazovka');
  const pole = document.getElementById('pole');
  const klavesnice = document.getElementById('klavesnice');
  const lista = document.getElementById('lista');
  const znovu = document.getElementById('znovu');

  const kodovani = new TextEncoder();
  let klavesaByla = false;  // the game has had a key of the player (typed, tapped or clicked)
  function posli(text) {
    klavesaByla = true;
    if (hostitel.skoncila()) {
      hostitel.novaHra();
      return;
    }
    const hra = hostitel.hra();
    if (hra && text)
      hra.prijmi(kodovani.encode(text));
  }

  // Text to the game: characters it has no cell for ring instead of vanishing unheard.
  function posliText(text) {
    let ven = '', cizi = false;
    for (const z of text) {
      if (z >= ' ' && z <= '~' || znaZnak(z))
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
    // A character goes to the game from its key: the field is not edited, so the browser
    // neither fires its editing events nor lays the page out within the key.
    const s = SEKVENCE[e.key];
    if (s !== undefined) {
      e.preventDefault();
      posli(s);
    } else if (e.key.length === 1 || /^[\ud800-\udbff][\udc00-\udfff]$/.test(e.key)) {
      e.preventDefault();
      posliText(e.key);
    }
  });
  // What a phone's keyboard types arrives as the field's editing (its keys name no
  // character): taken before the field changes, where the browser lets it be refused, and
  // after it otherwise; a composition counts once it is finished.
  pole.addEventListener('beforeinput', (e) => {
    if (sklada || e.isComposing || !e.cancelable)
      return;
    let text = null;
    if (e.inputType === 'insertText')
      text = e.data || '';
    else if (e.inputType === 'insertLineBreak')
      text = '\r';
    else if (e.inputType === 'deleteContentBackward')
      text = '\x7f';
    if (text === null)
      return;
    e.preventDefault();
    if (text === '\r' || text === '\x7f')
      posli(text);
    else
      posliText(text);
  });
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
      VorakObraz.poSnimku(() => { clearTimeout(t); hotovo(); });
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
    if (hostitel.skoncila()) {
      hostitel.novaHra();
      return;
    }
    if (VorakObraz.policko()) {
      pole.focus({preventScroll: true}); // a field: the phone's keyboard
      return;
    }
    if (dotykova.matches)
      pole.blur();
    const {x, y} = VorakObraz.bunkaNa(e.clientX, e.clientY);
    klepni(x, y);
  }

  return {klavesaByla: () => klavesaByla};
};
