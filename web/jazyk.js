// The page's language and its own words. The address's ?jazyk=en or ?jazyk=cs chooses and is
// remembered for the next visit; without it the remembered choice, then the browser's
// languages in their order (the first the game has wins), and Czech, the source, last. The
// game gets the choice as --jazyk; the page's texts come from the same catalogues (po/*.po,
// contexts "stranka…"), compiled into katalogy.js.
'use strict';
const VorakJazyk = (() => {
  const katalogy = typeof VORAK_KATALOGY === 'undefined' ? {} : VORAK_KATALOGY;
  const jazyky = ['cs', ...Object.keys(katalogy)];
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

  const jazyk = zvol();
  const katalog = jazyk === 'cs' ? {} : katalogy[jazyk] || {};
  // A text of the page in its language; the context is the catalogue's, "stranka:width".
  const preloz = (kontext, text) => katalog[kontext + '\u0004' + text] || text;
  return {jazyk, preloz};
})();
