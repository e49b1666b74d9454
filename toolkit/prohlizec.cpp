#include "prohlizec.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <string>
#include <string_view>

// The page's side of the seam. The page creates the program with these members:
// zobraz(bytes) writes to the terminal, vstup is the list of chunks the terminal sent,
// cekej(ms) resolves when a chunk arrives or ms pass (never when ms < 0), konec() ends it.

EM_JS(void, js_zobraz, (const char *data, int n),
      { Module['zobraz'](HEAPU8.slice(data, data + n)); });

// Copies up to `max` bytes of the oldest chunk; *cely is 1 when that chunk is used up.
EM_JS(int, js_vezmi, (char *buf, int max, int *cely), {
    var fronta = Module['vstup'];
    if (!fronta.length)
        return 0;
    var kus = fronta[0];
    var n = Math.min(kus.length, max);
    HEAPU8.set(kus.subarray(0, n), buf);
    if (n == kus.length)
        fronta.shift();
    else
        fronta[0] = kus.subarray(n);
    HEAP32[cely >> 2] = n == kus.length ? 1 : 0;
    return n;
});

EM_ASYNC_JS(void, js_cekej, (int ms), { await Module['cekej'](ms); });

// Mounts the browser's store at `adresar` and makes it the working directory.
EM_JS(void, js_pripoj, (const char *adresar), {
    var cesta = UTF8ToString(adresar);
    FS.mkdir(cesta);
    FS.mount(IDBFS, {}, cesta);
    FS.chdir(cesta);
});

// Loads the store into the working directory (nacti 1) or writes the directory to it
// (nacti 0); 1 when that worked. The store writes every file in one IndexedDB transaction,
// so a page closed half-way leaves the files as the previous flush wrote them. A flush
// whose transaction is aborted may never call back; after a few seconds it counts as failed.
EM_ASYNC_JS(int, js_synchronizuj, (int nacti), {
    return await new Promise(function(hotovo) {
        var casovac = setTimeout(
            function() {
                console.warn('vorak: úložiště prohlížeče neodpovídá');
                hotovo(0);
            },
            5000);
        function konec(chyba) {
            clearTimeout(casovac);
            if (chyba)
                console.warn('vorak: úložiště prohlížeče selhalo', chyba);
            hotovo(chyba ? 0 : 1);
        }
        try {
            FS.syncfs(nacti != 0, konec);
        } catch (e) {
            konec(e);
        }
    });
});

EM_JS(void, js_konec, (), { Module['konec'](); });

// Emscripten starts with a umask of 0777, under which every file the game replaces would be
// left unreadable; the page gets the usual one.
Prohlizec::Prohlizec(Konzole &model) : model_(model) {
    umask(022);
    js_pripoj("/hra");
    uloziste_ = js_synchronizuj(1) != 0;
    vykreslovac_.znej_od(model_.tony, model_.zvonky);
}

Prohlizec::~Prohlizec() {
    js_konec();
}

// The terminal in the page hands over each key's bytes in one chunk, so whatever is
// unfinished at the end of a chunk is complete: a lone Esc is the Esc key, at once.
void Prohlizec::precti_vstup() {
    char buf[256];
    int cely = 0;
    while (int n = js_vezmi(buf, sizeof buf, &cely)) {
        std::int64_t t = ted_ms();
        dekoder_.bajty(std::string_view(buf, static_cast<std::size_t>(n)), t);
        if (cely)
            dekoder_.cas(t + DekoderKlaves::cekani_esc_ms);
    }
}

void Prohlizec::cekej(int ms) {
    if (ms != 0)
        js_cekej(ms);
    precti_vstup();
}

void Prohlizec::vykresli() {
    if (dekoder_.prekreslit) {
        dekoder_.prekreslit = false;
        vykreslovac_.zneplatni();
    }
    std::string ven = vykreslovac_.snimek(model_);
    if (!ven.empty())
        js_zobraz(ven.data(), static_cast<int>(ven.size()));
}

bool Prohlizec::kbhit() {
    if (dekoder_.klavesy.empty())
        precti_vstup();
    return !dekoder_.klavesy.empty();
}

int Prohlizec::getch() {
    for (;;) {
        if (!dekoder_.klavesy.empty()) {
            int k = dekoder_.klavesy.front();
            dekoder_.klavesy.pop_front();
            return k;
        }
        vykresli();
        cekej(-1);
    }
}

// Sleeps to the next second of the wall clock, as the terminal does: a second that passed
// since the clock was last read ends the sleep at once.
void Prohlizec::spi() {
    vykresli();
    std::int64_t zbyva = hodiny_.do_dalsi_sekundy();
    if (dekoder_.klavesy.empty())
        cekej(static_cast<int>(zbyva));
}

CasDne Prohlizec::cas_dne() {
    return hodiny_.cas_dne();
}

bool Prohlizec::uloz_soubory() {
    return uloziste_ && js_synchronizuj(0) != 0;
}
