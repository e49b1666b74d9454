// The page around the browser build: an 80x25 terminal in the sixteen DOS colours, the
// keys it sends handed to the game, the bell, and a new game once one has ended.
'use strict';

(function () {
  const SLOUPCU = 80, RADKU = 25;

  // The DOS palette in the terminal's ANSI order (ANSI yellow is DOS brown).
  const PALETA = {
    foreground: '#aaaaaa', background: '#000000',
    cursor: '#aaaaaa', cursorAccent: '#000000',
    black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
    blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
    brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55',
    brightYellow: '#ffff55', brightBlue: '#5555ff', brightMagenta: '#ff55ff',
    brightCyan: '#55ffff', brightWhite: '#ffffff',
  };

  const obal = document.getElementById('obrazovka');
  const znovu = document.getElementById('znovu');
  const term = new Terminal({
    cols: SLOUPCU, rows: RADKU, scrollback: 0, theme: PALETA,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Consolas, monospace',
    fontSize: 16, lineHeight: 1.1, letterSpacing: 0,
    cursorBlink: false, cursorStyle: 'underline', allowTransparency: false,
  });
  term.open(obal);
  term.focus();
  jenZmeneneRadky();

  // Keeps the 80x25 picture whole and as large as the window allows, by the font size (a
  // scaled picture would blur and show seams between the rows).
  let velikost = 16;
  function nastavVelikost(v) {
    velikost = v;
    term.options.fontSize = v;
  }
  function prizpusob() {
    const sirka = obal.offsetWidth, vyska = obal.offsetHeight;
    if (!sirka || !vyska)
      return;
    const s = Math.min(window.innerWidth / sirka, window.innerHeight / vyska);
    nastavVelikost(Math.max(6, Math.floor(velikost * s * 2) / 2));
    while (velikost > 6 && (obal.offsetWidth > window.innerWidth ||
                            obal.offsetHeight > window.innerHeight))
      nastavVelikost(velikost - 0.5);
    obal.style.left = `${Math.max(0, (window.innerWidth - obal.offsetWidth) / 2)}px`;
    obal.style.top = `${Math.max(0, (window.innerHeight - obal.offsetHeight) / 2)}px`;
    obal.style.visibility = 'visible';
  }
  prizpusob();
  window.addEventListener('resize', prizpusob);
  if (document.fonts)
    document.fonts.ready.then(prizpusob);
  document.addEventListener('mousedown', (e) => {
    if (!znovu.contains(e.target)) {
      e.preventDefault();
      term.focus();
    }
  });

  // xterm's DOM renderer rebuilds every row between the lowest and the highest row that a
  // write touched. The clock's tick moves the cursor from its place to row 25 and back, so
  // each second would rebuild the whole screen; this keeps the rows whose cells (xterm's
  // own three numbers a cell), text, cursor and cell size are as last drawn. Where the
  // renderer's insides are not as expected, nothing is changed.
  function jenZmeneneRadky() {
    const renderer = term._core?._renderService?._renderer?.value;
    const core = renderer?._coreService, prohlizec = renderer?._coreBrowserService;
    const b = term.buffer.active;
    if (!renderer || typeof renderer.renderRows !== 'function' ||
        !Array.isArray(renderer._rowElements) || !core || !prohlizec ||
        !(b.getLine(0)?._line?._data instanceof Uint32Array))
      return;
    const kresli = renderer.renderRows.bind(renderer);
    function stejny(prvek, text, bunky) {
      const drive = prvek.vorakBunky;
      if (prvek.vorakText !== text || prvek.vorakPrvni !== prvek.firstChild || !drive ||
          drive.length !== bunky.length)
        return false;
      for (let i = 0; i < bunky.length; ++i)
        if (drive[i] !== bunky[i])
          return false;
      return true;
    }
    renderer.renderRows = (od, po) => {
      for (let y = od; y <= po; ++y) {
        const prvek = renderer._rowElements[y];
        const radek = b.getLine(b.viewportY + y);
        const data = radek?._line?._data;
        if (!prvek || !(data instanceof Uint32Array)) {
          kresli(y, y);
          continue;
        }
        const bunky = data.subarray(0, 3 * term.cols);
        let text = `${radek.translateToString(false)}|${renderer.dimensions.css.cell.width}`;
        if (y === b.cursorY)
          text += `|${b.cursorX},${core.isCursorHidden},${core.isCursorInitialized},` +
                  `${core.decPrivateModes.cursorStyle},${core.decPrivateModes.cursorBlink},` +
                  `${prohlizec.isFocused}`;
        if (stejny(prvek, text, bunky))
          continue;
        kresli(y, y);
        prvek.vorakText = text;
        prvek.vorakBunky = bunky.slice();
        prvek.vorakPrvni = prvek.firstChild;
      }
    };
  }

  // Ctrl-L, Ctrl-Z and Ctrl-C mean nothing to the game here; the browser keeps them.
  term.attachCustomKeyEventHandler((e) =>
    !(e.ctrlKey && !e.altKey && !e.metaKey && ['l', 'z', 'c'].includes(e.key.toLowerCase())));

  // The bell and the tone: one short, quiet beep. Sound starts only once the page has had a
  // key, as browsers require, and sleeps between beeps so that an idle tab does no audio work.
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
  term.onBell(() => {
    if (!window.AudioContext || (navigator.userActivation && !navigator.userActivation.hasBeenActive))
      return;
    zvuk = zvuk || new AudioContext();
    zvuk.resume().then(pipni, () => {});
  });

  // The running game: what the terminal sends goes to its queue, a wait of the game is
  // a promise that the next chunk or its timer resolves.
  let hra = null;
  let skoncila = false;

  function novaHra() {
    const vstup = [];
    let probud = null, budik = 0;
    const moje = {
      vstup,
      zobraz: (bajty) => term.write(bajty),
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
      onAbort: (duvod) => {
        console.error('vorak: hra spadla', duvod);
        moje.konec();
      },
    };
    hra = moje;
    skoncila = false;
    znovu.hidden = true;
    term.reset();
    term.focus();
    VorakHra(moje);
  }

  const kodovani = new TextEncoder();
  term.onData((data) => {
    if (skoncila)
      novaHra();
    else if (hra)
      hra.prijmi(kodovani.encode(data));
  });
  znovu.querySelector('button').addEventListener('click', novaHra);

  // The 25 rows of the screen as text, for whoever wants to read the page (tests do).
  Object.defineProperty(window, 'vorakObrazovka', {
    value: () => {
      const b = term.buffer.active;
      const radky = [];
      for (let y = 0; y < RADKU; ++y) {
        const r = b.getLine(b.viewportY + y);
        radky.push(r ? r.translateToString(false) : '');
      }
      return radky;
    },
  });

  novaHra();
})();
