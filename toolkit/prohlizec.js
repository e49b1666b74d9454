// The game's files in the browser. The game works on files in the page's memory; this keeps
// them in IndexedDB, one record a file, shared by every tab of the site. A tab reads the
// store when it starts, and again whenever another tab says it wrote, and under the game's
// lock, which is a Web Lock across the tabs, before the game decides anything. A flush
// writes only the files this game changed and deletes only a file it wrote itself. Where the
// browser has no store (no IndexedDB, site data blocked), the game plays and every flush
// fails; a failed flush puts the memory back to what the store holds.
// Built into vorak.js ahead of the program (--pre-js); the program calls vorakUloziste, the
// page reaches the files through Module.soubory.
var vorakUloziste = (function () {
  var DATABAZE = 'vorak', TABULKA = 'soubory', ZAMEK = 'vorak-soubory', KANAL = 'vorak-soubory';
  // The game's own files (the daily's too: a save's day beside it, the name it asked once and
  // each day's board), the records beside the saves and the hall of fame's rows, and the runs'
  // records in zaznamy/; the lock file and the temporaries beside the files start with a dot.
  var SOUBORY = /^((save[1-5]|saves|time|tabulka|denni-jmeno|denni-\d{4}-\d{2}-\d{2})\.dat|save[1-5]\.(denni|zaznam)|tabulka-[1-5]\.zaznam|zaznamy\/hra-[0-9]{8}-[0-9]{6}-[0-9]+\.txt)$/;
  var ZAZNAMY = 'zaznamy';
  var adresar = '/hra';
  var db = null;           // the open store, or null where the browser has none
  var zname = new Map();   // name -> bytes: what the store held when last read or written
  var zapsane = new Set(); // files this game wrote to the store under the current lock
  var uvolni = null;       // lets the Web Lock go while the game holds it
  var kanal = null;
  var trvale = false;      // persistent storage asked for already
  var skoncil = false;     // the program has ended: the page alone reaches the files now

  function otevri() {
    return new Promise(function (hotovo) {
      var r;
      try {
        r = indexedDB.open(DATABAZE, 1);
      } catch (e) {
        return hotovo(null);
      }
      r.onupgradeneeded = function () { r.result.createObjectStore(TABULKA); };
      r.onsuccess = function () { hotovo(r.result); };
      r.onerror = function (e) { e.preventDefault(); hotovo(null); };
      r.onblocked = function () { hotovo(null); };
    });
  }

  // Every stored file of the game, or null when the store cannot be read.
  function ctiUloziste(db) {
    if (!db)
      return Promise.resolve(null);
    return new Promise(function (hotovo) {
      try {
        var t = db.transaction(TABULKA, 'readonly'), u = t.objectStore(TABULKA);
        var klice = u.getAllKeys(), hodnoty = u.getAll();
        t.oncomplete = function () {
          var m = new Map();
          klice.result.forEach(function (k, i) {
            if (SOUBORY.test(k) && hodnoty.result[i] instanceof Uint8Array)
              m.set(k, hodnoty.result[i]);
          });
          hotovo(m);
        };
        t.onerror = t.onabort = function (e) { e.preventDefault(); hotovo(null); };
      } catch (e) {
        hotovo(null);
      }
    });
  }

  // Puts the files (name -> bytes, or null to delete) in one transaction: all or none.
  function zapisUloziste(zmeny, db) {
    if (!db)
      return Promise.resolve(false);
    return new Promise(function (hotovo) {
      var casovac = setTimeout(function () { hotovo(false); }, 5000);
      function konec(ok) { clearTimeout(casovac); hotovo(ok); }
      try {
        var t = db.transaction(TABULKA, 'readwrite'), u = t.objectStore(TABULKA);
        zmeny.forEach(function (data, jmeno) {
          if (data)
            u.put(data, jmeno);
          else
            u.delete(jmeno);
        });
        t.oncomplete = function () { konec(true); };
        t.onerror = t.onabort = function (e) {
          if (e && e.preventDefault)
            e.preventDefault();
          console.warn('vorak: the browser\'s store failed', t.error);
          konec(false);
        };
      } catch (e) {
        console.warn('vorak: the browser\'s store failed', e);
        konec(false);
      }
    });
  }

  function cesta(jmeno) { return adresar + '/' + jmeno; }

  // The game's files in the working directory, and its records.
  function vPameti() {
    var m = new Map();
    var jmena = FS.readdir(adresar);
    try {
      jmena = jmena.concat(FS.readdir(cesta(ZAZNAMY)).map(function (j) { return ZAZNAMY + '/' + j; }));
    } catch (e) {}
    jmena.forEach(function (jmeno) {
      if (!SOUBORY.test(jmeno))
        return;
      try {
        if (FS.isFile(FS.stat(cesta(jmeno)).mode))
          m.set(jmeno, FS.readFile(cesta(jmeno)));
      } catch (e) {}
    });
    return m;
  }

  function zapisSoubor(jmeno, data) {
    if (jmeno.indexOf('/') >= 0) {
      try {
        FS.mkdir(cesta(ZAZNAMY));
      } catch (e) {}
    }
    FS.writeFile(cesta(jmeno), data);
  }

  function stejne(a, b) {
    if (!a || !b || a.length !== b.length)
      return false;
    for (var i = 0; i < a.length; ++i)
      if (a[i] !== b[i])
        return false;
    return true;
  }

  // The working directory takes what the store holds: a file another tab wrote or took back.
  function prevezmi(ulozene) {
    var pamet = vPameti();
    ulozene.forEach(function (data, jmeno) {
      if (!stejne(pamet.get(jmeno), data))
        zapisSoubor(jmeno, data);
    });
    zname.forEach(function (_, jmeno) {
      if (!ulozene.has(jmeno) && pamet.has(jmeno))
        FS.unlink(cesta(jmeno));
    });
    zname = new Map(ulozene);
  }

  function obnov() {
    return ctiUloziste(db).then(function (ulozene) {
      if (ulozene)
        prevezmi(ulozene);
    });
  }

  // Another tab wrote: its files are read, unless this game holds the lock (it read them
  // when it took it).
  function naZpravu() {
    if (uvolni)
      return;
    ctiUloziste(db).then(function (ulozene) {
      if (ulozene && !uvolni)
        prevezmi(ulozene);
    });
  }

  // The page's own work on the store: on the game's connection while the program runs, on
  // one of its own after that.
  function sUlozistem(prace) {
    if (!skoncil)
      return prace(db);
    return otevri().then(function (d) {
      return prace(d).then(function (v) {
        if (d)
          d.close();
        return v;
      });
    });
  }

  function oznam() {
    try {
      if (kanal)
        kanal.postMessage('zapsano');
    } catch (e) {}
  }

  return {
    // Makes the working directory and fills it from the store; false without a store.
    pripoj: function (a) {
      adresar = a;
      FS.mkdir(adresar);
      FS.chdir(adresar);
      return otevri().then(function (d) {
        db = d;
        if (!db) {
          if (Module['bezUloziste'])
            Module['bezUloziste']();
          return false;
        }
        try {
          kanal = new BroadcastChannel(KANAL);
          kanal.onmessage = naZpravu;
        } catch (e) {}
        return obnov().then(function () { return true; });
      });
    },

    // The Web Lock, waited for at most `ms`; then the files are read again. False when
    // another tab held the lock all that time. A browser without Web Locks (or a page that
    // may not use them) has no other tab to share with.
    zamkni: function (ms) {
      if (!navigator.locks)
        return obnov().then(function () { return true; });
      var zruseni = new AbortController();
      var casovac = setTimeout(function () { zruseni.abort(); }, ms);
      return new Promise(function (hotovo) {
        navigator.locks.request(ZAMEK, {signal: zruseni.signal}, function () {
          clearTimeout(casovac);
          return new Promise(function (pust) {
            uvolni = pust;
            hotovo(true);
          });
        }).catch(function (e) {
          clearTimeout(casovac);
          hotovo(e && e.name !== 'AbortError');
        });
      }).then(function (ma) {
        return ma ? obnov().then(function () { return true; }) : false;
      });
    },

    odemkni: function () {
      zapsane.clear();
      if (uvolni) {
        var pust = uvolni;
        uvolni = null;
        pust();
      }
    },

    // Writes the files the game changed since the store was read; on failure the working
    // directory gets the stored files back, so that nothing unsaved is shown as saved. A
    // record the game let go (the oldest beyond the latest hundred) goes from the store too.
    uloz: function () {
      var pamet = vPameti(), zmeny = new Map();
      pamet.forEach(function (data, jmeno) {
        if (!stejne(zname.get(jmeno), data))
          zmeny.set(jmeno, data);
      });
      zname.forEach(function (_, jmeno) {
        if (!pamet.has(jmeno) && (zapsane.has(jmeno) || jmeno.indexOf(ZAZNAMY + '/') === 0))
          zmeny.set(jmeno, null);
      });
      if (!zmeny.size)
        return Promise.resolve(true);
      if (!trvale && db && navigator.storage && navigator.storage.persist) {
        trvale = true;
        navigator.storage.persist().catch(function () {});
      }
      return zapisUloziste(zmeny, db).then(function (ok) {
        zmeny.forEach(function (data, jmeno) {
          if (ok) {
            zapsane.add(jmeno);
            if (data)
              zname.set(jmeno, data);
            else
              zname.delete(jmeno);
          } else if (zname.has(jmeno)) {
            zapisSoubor(jmeno, zname.get(jmeno));
          } else if (pamet.has(jmeno)) {
            FS.unlink(cesta(jmeno));
          }
        });
        if (ok)
          oznam();
        return ok;
      });
    },

    // For the page: the game's files (name -> bytes) as stored, or as this game has them
    // where there is no store.
    soubory: function () {
      return sUlozistem(ctiUloziste).then(function (ulozene) { return ulozene || vPameti(); });
    },

    // For the page: replaces the given files (name -> bytes) under the lock; false when the
    // store refused them. Other names are not the game's and are left out.
    nahrad: function (nove) {
      var zmeny = new Map();
      nove.forEach(function (data, jmeno) {
        if (SOUBORY.test(jmeno))
          zmeny.set(jmeno, data);
      });
      function proved() {
        return sUlozistem(function (d) { return zapisUloziste(zmeny, d); }).then(function (ok) {
          if (!ok)
            return false;
          if (skoncil) {
            try {
              var k = new BroadcastChannel(KANAL);
              k.postMessage('zapsano');
              k.close();
            } catch (e) {}
            return true;
          }
          oznam();
          return obnov().then(function () { return true; });
        });
      }
      if (!navigator.locks)
        return proved();
      return navigator.locks.request(ZAMEK, proved).catch(function () { return false; });
    },

    // When the program has ended: its connection and its channel are closed, so that
    // nothing of it is left listening to the other tabs or holding the store open.
    zavri: function () {
      skoncil = true;
      if (kanal) {
        kanal.onmessage = null;
        kanal.close();
        kanal = null;
      }
      if (db) {
        db.close();
        db = null;
      }
    },

    jmeno: SOUBORY,
  };
})();
Module['soubory'] = vorakUloziste;
