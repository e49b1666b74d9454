// The world's hall of fame, where vorak-server serves the page (under /hra/, its API under
// /api/ on the same origin): each game's record, signed with the player's Ed25519 key, is
// sent in the background when a game ends; one the server cannot take now waits in a queue
// and goes with the next start or the next game. The key pair is made once by WebCrypto and
// kept in IndexedDB, the private key not extractable. Elsewhere (a plain static host, a
// browser without Ed25519 in WebCrypto) nothing is asked of any server and nothing is said.
'use strict';

window.VorakSvet = function (misto) {
  const preloz = VorakJazyk.preloz;
  const DATABAZE = 'vorak-svet';
  const API = new URL('/api/', location.href);
  let aktivni = null; // a promise: whether this page submits
  let odesilani = null, opakovani = 0;

  function otevri() {
    return new Promise((hotovo) => {
      let r;
      try {
        r = indexedDB.open(DATABAZE, 1);
      } catch (e) {
        return hotovo(null);
      }
      r.onupgradeneeded = () => {
        r.result.createObjectStore('klic');
        r.result.createObjectStore('fronta', {autoIncrement: true});
      };
      r.onsuccess = () => hotovo(r.result);
      r.onerror = (e) => { e.preventDefault(); hotovo(null); };
      r.onblocked = () => hotovo(null);
    });
  }

  // One request on a store of the page's own database; resolves with its result (undefined
  // when the store fails).
  async function uloziste(tabulka, prace) {
    const db = await otevri();
    if (!db)
      return undefined;
    try {
      return await new Promise((hotovo) => {
        const t = db.transaction(tabulka, 'readwrite');
        const r = prace(t.objectStore(tabulka));
        t.oncomplete = () => hotovo(r && r.result);
        t.onerror = t.onabort = (e) => { e.preventDefault(); hotovo(undefined); };
      });
    } catch (e) {
      return undefined;
    } finally {
      db.close();
    }
  }

  const hex = (b) => [...new Uint8Array(b)].map((x) => x.toString(16).padStart(2, '0')).join('');

  // The player's key pair, made on the first submission.
  async function klic() {
    let par = await uloziste('klic', (u) => u.get('hrac'));
    if (!par) {
      par = await crypto.subtle.generateKey({name: 'Ed25519'}, false, ['sign', 'verify']);
      await uloziste('klic', (u) => u.put(par, 'hrac'));
    }
    return par;
  }

  // The record in the server's envelope: the record, the key line and the signature over
  // both.
  async function obalka(zaznam) {
    const par = await klic();
    const podepsano = `${zaznam}#klic ${hex(await crypto.subtle.exportKey('raw', par.publicKey))}\n`;
    const podpis = await crypto.subtle.sign('Ed25519', par.privateKey, new TextEncoder().encode(podepsano));
    return `${podepsano}#podpis ${hex(podpis)}\n`;
  }

  function rekni(text) {
    misto.textContent = text;
    misto.hidden = !text;
  }

  // Sends the queue, oldest first; stops at the first the server cannot take now, and tries
  // again later.
  function odesli() {
    odesilani = odesilani || (async () => {
      const klice = (await uloziste('fronta', (u) => u.getAllKeys())) || [];
      for (const k of klice) {
        const telo = await uloziste('fronta', (u) => u.get(k));
        let odpoved = null;
        try {
          odpoved = await fetch(new URL('hry', API), {method: 'POST', body: telo,
                                                        headers: {'Content-Type': 'text/plain'},
                                                        signal: AbortSignal.timeout(10000)});
        } catch (e) {}
        if (!odpoved || odpoved.status >= 500 || odpoved.status === 429) {
          clearTimeout(opakovani);
          opakovani = setTimeout(odesli, 30000);
          break;
        }
        await uloziste('fronta', (u) => u.delete(k));
        const v = await odpoved.json().catch(() => ({}));
        if (odpoved.ok && v.poradi)
          rekni(preloz('stranka svet:60', 'Světová síň slávy: %d. místo').replace('%d', v.poradi));
        else if (!odpoved.ok)
          rekni(preloz('stranka svet:60', 'Světová síň slávy hru nepřijala: %s').replace('%s', v.chyba || odpoved.status));
      }
    })().finally(() => { odesilani = null; });
    return odesilani;
  }

  return {
    // At the page's start: whether a vorak-server serves it, and then what waits in the queue.
    zacni() {
      aktivni = (async () => {
        if (!location.pathname.startsWith('/hra/') || !window.isSecureContext || !crypto.subtle)
          return false;
        try {
          const r = await fetch(new URL('zdravi', API), {signal: AbortSignal.timeout(5000)});
          if (!r.ok)
            return false;
          // Ed25519 in WebCrypto, or no submission at all.
          await crypto.subtle.generateKey({name: 'Ed25519'}, false, ['sign']);
        } catch (e) {
          return false;
        }
        odesli();
        return true;
      })();
      return aktivni;
    },
    // A finished game's record (its text), queued and sent.
    async posli(zaznam) {
      if (!aktivni || !(await aktivni))
        return;
      try {
        const telo = await obalka(zaznam);
        await uloziste('fronta', (u) => u.add(telo));
      } catch (e) {
        return;
      }
      if (odesilani)
        await odesilani;
      odesli();
    },
    odesli,
  };
};
