// The game's files carried out of the browser's store and back as one tar archive of the
// files as they are, the runs' records in its folder zaznamy/ as the terminal game keeps
// them. `hostitel` is the game's host (web/stranka.js): its running game, whose
// store the files are in, and the page's status line.
'use strict';

window.VorakArchiv = function (hostitel) {
  const preloz = VorakJazyk.preloz;
  const hlas = hostitel.hlas;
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

  // A translated text with the names in place of its %s.
  function sPoli(text, jmena) {
    return text.replace('%s', () => jmena.join(', '));
  }

  document.getElementById('stahni').addEventListener('click', async () => {
    const hra = hostitel.hra();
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
      // The game's files by their names, a record with its folder (zaznamy/), wherever the
      // archive put them.
      if (archiv)
        for (const [j, d] of archiv)
          nove.set(/(^|\/)zaznamy\/[^/]+$/.test(j) ? j.replace(/^.*?(zaznamy\/[^/]+)$/, '$1')
                                                  : j.split('/').pop(), d);
      else
        nove.set(f.name, bajty);
    }
    vyberSouboru.value = '';
    const hra = hostitel.hra();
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
};
