#include "prohlizec.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "preklad.h"
#include "vykreslovac.h"

// The page's side of the seam. The page creates the program with these members:
// znaky(text) takes the glyphs of the 256 cells' characters, snimek(rows, n, cursor, x, y,
// sounds) shows a frame, vstup is the list of byte chunks of the keys, cekej(ms) resolves
// when a chunk arrives or ms pass (never when ms < 0), konec() ends it. The store's own
// functions (vorakUloziste) come from toolkit/prohlizec.js, built into the program.

// The glyphs of the code page's 256 characters, each ended by a 0x01 byte.
EM_JS(void, js_znaky, (const char *text, int n),
      { Module['znaky'](UTF8ToString(text, n).split(String.fromCharCode(1)).slice(0, 256)); });

// `radky` holds n changed rows, each as its number (0..24), 80 characters and 80 attributes;
// `kurzor` is the cursor's shape (0 hidden) at (x, y), the focus is at (fx, fy) (0 for none).
EM_JS(void, js_snimek,
      (const unsigned char *radky, int n, int kurzor, int x, int y, int fx, int fy, int zvuky), {
          Module['snimek'](HEAPU8.subarray(radky, radky + n * 161), n, kurzor, x, y, fx, fy,
                           zvuky);
      });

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

EM_ASYNC_JS(int, js_pripoj, (const char *adresar),
            { return await vorakUloziste.pripoj(UTF8ToString(adresar)) ? 1 : 0; });
EM_ASYNC_JS(int, js_uloz, (), { return await vorakUloziste.uloz() ? 1 : 0; });
EM_ASYNC_JS(int, js_zamkni, (int ms), { return await vorakUloziste.zamkni(ms) ? 1 : 0; });
EM_JS(void, js_odemkni, (), { vorakUloziste.odemkni(); });

EM_JS(void, js_konec, (), { Module['konec'](); });

// The page's texts of its language: their length in bytes (-1 without any), and a copy.
EM_JS(int, js_delka_katalogu, (), {
    var text = Module['katalog'];
    return typeof text === 'string' ? text.length : -1;
});
EM_JS(void, js_katalog, (unsigned char *data), {
    var text = Module['katalog'];
    for (var i = 0; i < text.length; ++i)
        HEAPU8[data + i] = text.charCodeAt(i) & 255;
});

void Prohlizec::nacti_katalog() {
    const int delka = js_delka_katalogu();
    if (delka < 0)
        return;
    std::vector<unsigned char> data(static_cast<std::size_t>(delka));
    js_katalog(data.data());
    if (!::nacti_katalog(data.data(), data.size()))
        std::fputs("vorak: the page's texts of its language are damaged; Czech stays\n", stderr);
}

// Emscripten starts with a umask of 0777, under which every file the game replaces would be
// left unreadable; the page gets the usual one.
Prohlizec::Prohlizec(Konzole &model) : model_(model) {
    umask(022);
    std::string znaky;
    for (const std::string &z : znaky_utf8())
        znaky += (z.empty() ? std::string(" ") : z) + '\x01';
    js_znaky(znaky.data(), static_cast<int>(znaky.size()));
    js_pripoj("/hra");
    tony_ = model_.tony, zvonky_ = model_.zvonky;
}

Prohlizec::~Prohlizec() {
    js_konec();
}

// The page hands over each key's bytes in one chunk, so whatever is unfinished at the end of
// a chunk is complete: a lone Esc is the Esc key, at once.
void Prohlizec::precti_vstup() {
    char buf[256];
    int cely = 0;
    while (int n = js_vezmi(buf, sizeof buf, &cely)) {
        std::int64_t t = ted_ms();
        klavesy_.dekoder.bajty(std::string_view(buf, static_cast<std::size_t>(n)), t);
        if (cely)
            klavesy_.dekoder.cas(t + DekoderKlaves::cekani_esc_ms);
    }
}

void Prohlizec::cekej(int ms) {
    if (ms != 0)
        js_cekej(ms);
    precti_vstup();
}

// A frame: the rows with a changed cell, the cursor, and the sounds since the last frame (a
// burst rings a few times, not a hundred). Nothing is sent when the page already shows it.
void Prohlizec::vykresli() {
    if (klavesy_.dekoder.prekreslit) {
        klavesy_.dekoder.prekreslit = false;
        platne_ = false;
    }
    std::string radky;
    int n = 0;
    for (int y = 0; y < Konzole::vyska; ++y) {
        if (platne_ && model_.bunky[y] == ukazano_[y])
            continue;
        ukazano_[y] = model_.bunky[y];
        radky += static_cast<char>(y);
        for (const Bunka &b : model_.bunky[y])
            radky += static_cast<char>(b.znak);
        for (const Bunka &b : model_.bunky[y])
            radky += static_cast<char>(b.atribut == vychozi_barvy ? 7 : b.atribut);
        ++n;
    }
    platne_ = true;
    long zvuky = (model_.tony - tony_) + (model_.zvonky - zvonky_);
    tony_ = model_.tony, zvonky_ = model_.zvonky;
    // As on the terminal: with a focus (the chosen row, a field's insertion point, a
    // message) the cursor is hidden.
    Konzole::Misto fokus = model_.kde_fokus();
    if (fokus.x < 1 || fokus.x > Konzole::sirka || fokus.y < 1 || fokus.y > Konzole::vyska)
        fokus = {};
    int kurzor = fokus.x ? 0 : model_.kurzor;
    if (n == 0 && zvuky == 0 && kurzor == kurzor_ && fokus == fokus_ &&
        (kurzor_ == 0 || (model_.kx == kx_ && model_.ky == ky_)))
        return;
    kurzor_ = kurzor, kx_ = model_.kx, ky_ = model_.ky, fokus_ = fokus;
    js_snimek(reinterpret_cast<const unsigned char *>(radky.data()), n, kurzor_, kx_, ky_,
              fokus.x, fokus.y, static_cast<int>(zvuky < 3 ? zvuky : 3));
}

// The page hands over whole keys, so no sequence is left waiting and every wait is for the
// next key.
bool Prohlizec::kbhit() {
    return klavesy_.je_klavesa([this](int ms) { cekej(ms); });
}

int Prohlizec::getch() {
    return klavesy_.vezmi([this] { vykresli(); }, [this](int ms) { cekej(ms); });
}

// Sleeps to the next second of the wall clock, as the terminal does: a second that passed
// since the clock was last read ends the sleep at once.
void Prohlizec::spi() {
    vykresli();
    std::int64_t zbyva = hodiny_.do_dalsi_sekundy();
    if (klavesy_.prazdna())
        cekej(static_cast<int>(zbyva));
}

CasDne Prohlizec::cas_dne() {
    return hodiny_.cas_dne();
}

bool Prohlizec::uloz_soubory() {
    return js_uloz() != 0;
}

bool Prohlizec::zamkni_soubory(int ms) {
    return js_zamkni(ms) != 0;
}

void Prohlizec::odemkni_soubory() {
    js_odemkni();
}
