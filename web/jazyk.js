// The page's language and its own words. The address's ?jazyk=en or ?jazyk=cs chooses and is
// remembered for the next visit; without it the remembered choice, then the browser's
// languages in their order (the first the game has wins), and Czech, the source, last. The
// languages besides Czech are those katalogy.js names; the texts of one (the page's own,
// contexts "stranka…" of po/*.po, and the game's table) are in katalog-<code>.js, loaded
// only when that language is chosen, so that a Czech visit loads no catalogue at all.
'use strict';
const VorakJazyk = (() => {
  const jazyky = ['cs', ...(typeof VORAK_JAZYKY === 'undefined' ? [] : VORAK_JAZYKY)];
  const KLIC = 'vorak-jazyk';
  const ma = (kod) => jazyky.includes(kod);

  function zvol() {
    const zadany = new URLSearchParams(location.search).get('jazyk');
    if (zadany && ma(zadany)) {
      try { localStorage.setItem(KLIC, zadany); } catch (e) { /* no store: this visit only */ }
      return zadany;
    }
    let ulozeny = null;
    try { ulozeny = localStorage.getItem(KLIC); } catch (e) { /* no store */ }
    if (ulozeny && ma(ulozeny))
      return ulozeny;
    for (const l of navigator.languages || [navigator.language || '']) {
      const kod = String(l).toLowerCase().split(/[-_]/)[0];
      if (ma(kod))
        return kod;
    }
    return 'cs';
  }

  let katalog = {};
  const vysledek = {
    jazyk: zvol(),
    // A text of the page in its language; the context is the catalogue's, "stranka…:width".
    preloz: (kontext, text) => katalog[kontext + '\u0004' + text] || text,
    // The catalogue of the language, loaded once: resolves with the game's table (a string
    // of one character a byte), or null for Czech. A catalogue that does not come (offline
    // before it was ever fetched) leaves the page and the game Czech.
    nacti: null,
  };
  document.documentElement.lang = vysledek.jazyk;
  // A script rather than a fetch: a sandboxed frame without an origin of its own may not
  // fetch from the server, but it may run its scripts.
  const nacitani = vysledek.jazyk === 'cs' ? Promise.resolve(null) : new Promise((hotovo) => {
    const kod = vysledek.jazyk;
    const skript = document.createElement('script');
    const cesky = () => {
      console.warn(`vorak: katalog-${kod}.js did not load; the page stays Czech`);
      vysledek.jazyk = 'cs';
      document.documentElement.lang = 'cs';
      hotovo(null);
    };
    skript.src = `katalog-${kod}.js`;
    skript.onload = () => {
      const k = self.VORAK_KATALOGY && self.VORAK_KATALOGY[kod];
      if (!k || typeof k.hra !== 'string')
        return cesky();
      katalog = k.stranka || {};
      hotovo(k.hra);
    };
    skript.onerror = cesky;
    document.head.appendChild(skript);
  });
  vysledek.nacti = () => nacitani;
  return vysledek;
})();
