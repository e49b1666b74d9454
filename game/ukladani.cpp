#include "ukladani.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "shell.h"

namespace {

bool bila(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Copies a text into a fixed field, cut to what the field holds.
template <std::size_t N> void kopiruj(char (&cil)[N], std::string_view z) {
    std::size_t n = z.size() < N - 1 ? z.size() : N - 1;
    std::memset(cil, 0, N);
    std::memcpy(cil, z.data(), n);
}

template <std::size_t N> std::string_view text(const char (&pole)[N]) {
    return {pole, strnlen(pole, N)};
}

// A read position in a file's bytes.
struct Cteni {
    std::string_view s;
    std::size_t i = 0;

    bool konec() const { return i >= s.size(); }
    // The rest of the line without its line end; the LF is consumed, a CR before it dropped.
    std::string_view radek() {
        std::size_t od = i, lf = s.find('\n', i);
        std::size_t po = lf == std::string_view::npos ? s.size() : lf;
        i = po == s.size() ? po : po + 1;
        std::string_view r = s.substr(od, po - od);
        if (!r.empty() && r.back() == '\r')
            r.remove_suffix(1);
        return r;
    }
    void preskoc_bile() {
        while (!konec() && bila(s[i]))
            ++i;
    }
    bool za_polozkou_bila() const { return !konec() && bila(s[i]); }
    // A white-space-separated word.
    bool slovo(std::string_view &w) {
        preskoc_bile();
        std::size_t od = i;
        while (!konec() && !bila(s[i]))
            ++i;
        w = s.substr(od, i - od);
        return !w.empty();
    }
    // A signed decimal number after white space, as scanf reads it; false when there are no
    // digits or the value does not fit 32 bits.
    bool cislo(i32 &v) {
        preskoc_bile();
        bool zaporne = false;
        if (!konec() && (s[i] == '-' || s[i] == '+'))
            zaporne = s[i++] == '-';
        std::int64_t h = 0;
        bool cifra = false, velke = false;
        for (; !konec() && s[i] >= '0' && s[i] <= '9'; ++i) {
            cifra = true;
            if (h <= (std::int64_t{1} << 31))
                h = h * 10 + (s[i] - '0');
            else
                velke = true;
        }
        if (zaporne)
            h = -h;
        if (!cifra || velke || h != omez(h))
            return false;
        v = static_cast<i32>(h);
        return true;
    }
};

void pridej(std::string &ven, const char *format, long v) {
    char s[24];
    std::snprintf(s, sizeof s, format, v);
    ven += s;
}

const char *const neotevrit = "\nSoubor %s nešel otevřít!"_k;
const char *const neuzavrit = "\nSoubor %s nešel uzavřít!"_k;

void zprava(const char *format, const char *soubor) {
    std::snprintf(hra.tisk, sizeof hra.tisk, format, soubor);
    tiskni(hra.tisk);
}

// Reads a whole file, with its message when it cannot be opened or closed; false when it
// could not be opened.
bool precti(const char *soubor, std::string &obsah) {
    obsah.clear();
    std::FILE *f = std::fopen(soubor, "rb");
    if (!f) {
        zprava(neotevrit, soubor);
        return false;
    }
    char blok[4096];
    std::size_t n;
    while ((n = std::fread(blok, 1, sizeof blok, f)) > 0 && obsah.size() < (1u << 16))
        obsah.append(blok, n);
    if (std::fclose(f) != 0)
        zprava(neuzavrit, soubor);
    return true;
}

// Writes a whole file, with its message when it fails; false then, and the old file stays.
bool zapis(const char *soubor, const std::string &obsah) {
    switch (zapis_atomicky(soubor, obsah)) {
    case Zapis::ok:
        return true;
    case Zapis::neotevren:
        zprava(neotevrit, soubor);
        return false;
    case Zapis::nezapsan:
        break;
    }
    zprava(neuzavrit, soubor);
    return false;
}

// A message on the message line, white on green, until a key; the key stays unread.
void oznam(const char *zprava_hrace) {
    hlaska(zprava_hrace, 2, 15);
    cekej_na_klavesu(my.b_poz, my.b_tex);
    smaz_znak(1, 24, my.smaz_text);
}

void soubor_pozice(char (&jmeno)[16]) {
    std::snprintf(jmeno, sizeof jmeno, "save%d.dat", static_cast<int>(hra.cislo));
}

void cti_pozice() {
    std::string obsah;
    if (precti("saves.dat", obsah))
        cti_seznam(obsah, hra.jmena_save);
    if (precti("time.dat", obsah))
        cti_seznam(obsah, hra.time_save);
}

// The slot list with its prompt; reads the slot number into cislo until it is 1 to 5.
void vyber_pozici(const char *titul, const char *vyzva) {
    init_hlavni_okno();
    clrscr();
    barva_centr_text(46, 1, titul, 2, 4);
    barva_textxy(1, 3, "Pozice        Název uložené hry      Čas"_k, 2, 4);
    for (int s = 1; s <= 5; ++s) {
        std::snprintf(hra.tisk, sizeof hra.tisk, "%d)            %s", s, hra.jmena_save[s - 1]);
        barva_textxy(1, 4 + s, hra.tisk, 2, 4);
        barva_textxy(38, 4 + s, hra.time_save[s - 1], 2, 4);
    }
    // 48 characters in a 45-column window: "[ ]" wraps to the start of row 12.
    barva_textxy(1, 11, vyzva, 2, 4);
    for (;;) {
        cekej_na_klavesu(my.b_poz, my.b_tex);
        smaz_znak(1, 24, my.smaz_text);
        smaz_znak(4, 18, 1);
        hra.cislo = vloz_long(1, "", 4, 18);
        if (hra.cislo >= 1 && hra.cislo <= 5)
            return;
        hlaska("Zadej prosím číslo pozice v intervalu <1,5>!"_k, 2, 15);
        zvonek();
    }
}

} // namespace

void cti_seznam(std::string_view obsah, char (*texty)[26]) {
    Cteni c{obsah};
    for (int s = 0; s < 5 && !c.konec(); ++s) {
        std::string_view r = c.radek();
        kopiruj(texty[s], r.substr(0, 25));
        std::size_t zde = c.i;
        if (!c.konec() && !c.radek().empty())
            c.i = zde; // no separator: the line is the next slot's
    }
}

std::string zapis_seznamu(const char (*texty)[26]) {
    std::string ven;
    for (int s = 0; s < 5; ++s) {
        ven += text(texty[s]);
        ven += "\n\n";
    }
    return ven;
}

bool cti_hru(std::string_view obsah, Hra &h) {
    Cteni c{obsah};
    if (obsah.find('\n') == std::string_view::npos)
        return false;
    std::string_view jmeno = c.radek(), mesto;
    // Every item of the file is followed by a blank, so an item cut short is told apart.
    if (!c.slovo(mesto) || !c.za_polozkou_bila())
        return false;
    i32 cisla[4 + 13 + 10];
    for (i32 &v : cisla)
        if (!c.cislo(v) || !c.za_polozkou_bila())
            return false;

    kopiruj(h.jmeno, jmeno);
    kopiruj(h.mesto, mesto);
    h.pocet_plaveb = cisla[0];
    h.rok = cisla[1];
    h.obtiznost = cisla[2];
    h.popularita = cisla[3];
    for (int k = 0; k < 13; ++k)
        h.stav[k] = cisla[4 + k];
    for (int k = 0; k < pocet_zbozi; ++k)
        h.bedny_mesto[k][1] = cisla[17 + k];
    return true;
}

std::string zapis_hry(const Hra &h) {
    std::string ven(text(h.jmeno));
    ven += '\n';
    ven += text(h.mesto1);
    ven += ' ';
    for (int v : {h.pocet_plaveb, h.rok, h.obtiznost, h.popularita})
        pridej(ven, "%ld ", v);
    for (i32 v : h.stav)
        pridej(ven, "%ld ", v);
    ven += '\n';
    for (int k = 0; k < pocet_zbozi; ++k)
        pridej(ven, "%ld ", h.bedny_mesto[k][1]);
    return ven; // the last line has no line end
}

void cti_tabulku(std::string_view obsah, std::array<Tabulka, 5> &z) {
    Cteni c{obsah};
    for (Tabulka &t : z) {
        if (c.konec())
            return;
        // At most 20 characters, ending early at a line end, which is consumed.
        std::size_t od = c.i;
        while (!c.konec() && c.i - od < 20 && obsah[c.i] != '\n')
            ++c.i;
        std::string_view jmeno = obsah.substr(od, c.i - od);
        if (!c.konec() && obsah[c.i] == '\n') {
            ++c.i;
            if (!jmeno.empty() && jmeno.back() == '\r')
                jmeno.remove_suffix(1);
        }
        kopiruj(t.jmeno, jmeno);
        i32 v;
        if (c.cislo(v)) {
            t.prachy = v;
            if (c.cislo(v))
                t.obtiznost = v;
        }
        c.radek(); // the rest of the line is dropped
    }
}

std::string zapis_tabulky(const std::array<Tabulka, 5> &z) {
    std::string ven;
    for (int k = 4; k >= 0; --k) {
        ven += text(z[k].jmeno);
        ven += '\n';
        pridej(ven, "%ld ", z[k].prachy);
        pridej(ven, "%ld ", z[k].obtiznost);
        ven += '\n';
    }
    return ven;
}

Zapis zapis_atomicky(const char *jmeno, const std::string &obsah) {
    std::string docasny = std::string(".") + jmeno + ".XXXXXX";
    int fd = mkstemp(docasny.data());
    if (fd < 0)
        return Zapis::neotevren;
    // mkstemp makes the file private; give it the mode a plain fopen would.
    mode_t maska = umask(0);
    umask(maska);
    if (fchmod(fd, 0666 & ~maska) != 0) {
        // the file stays readable to its owner, which is all the game needs
    }
    bool ok = true;
    for (std::size_t hotovo = 0; ok && hotovo < obsah.size();) {
        ssize_t n = write(fd, obsah.data() + hotovo, obsah.size() - hotovo);
        if (n > 0)
            hotovo += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            ok = false;
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(docasny.c_str(), jmeno) == 0;
    ok = ok && platforma().uloz_soubory();
    if (!ok) {
        unlink(docasny.c_str());
        return Zapis::nezapsan;
    }
    return Zapis::ok;
}

Obrazovka save_game() {
    if (hra.poprve == 1) {
        oznam("Není co ukládat. Radím začít novou hru. Pro pokračování stiskni klávesu SPACE!"_k);
        return Obrazovka::hlavni_menu;
    }
    cti_pozice();
    vyber_pozici("ZDE SI MŮŽEŠ ULOŽIT HRU DO NĚJAKÉ POZICE:"_k,
                 "Zadej pozici <1,5>, kam si chceš uložit hru: [ ]"_k);
    init_hlavni_okno();
    barva_textxy(1, 13, "Napiš, jak se bude jmenovat uložená hra:"_k, 2, 4);
    barva_textxy(1, 14, "[", 2, 4);
    barva_textxy(27, 14, "]", 2, 4);
    vloz_text(25, "", 4, 20);
    kopiruj(hra.jmenox, text(my.string));

    int s = hra.cislo - 1;
    kopiruj(hra.jmena_save[s], text(hra.jmenox));
    CasDne t = platforma().cas_dne();
    std::snprintf(hra.time_save[s], sizeof hra.time_save[s], "%2d:%02d:%02d", t.hodina, t.minuta,
                  t.sekunda);
    // Every file is tried even after one failed, as each stands on its own.
    bool ok = zapis("saves.dat", zapis_seznamu(hra.jmena_save));
    ok = zapis("time.dat", zapis_seznamu(hra.time_save)) && ok;
    char soubor[16];
    soubor_pozice(soubor);
    ok = zapis(soubor, zapis_hry(hra)) && ok;
    oznam(ok ? "Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!"_k
             : "Hru se nepodařilo uložit. Pro pokračování stiskni klávesu SPACE!"_k);
    return Obrazovka::hlavni_menu;
}

Obrazovka load_game() {
    cti_pozice();
    vyber_pozici("ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:",
                 "Zadej pozici <1,5>, odkud chceš nahrát hru:  [ ]"_k);
    char soubor[16];
    soubor_pozice(soubor);
    std::string obsah;
    if (!precti(soubor, obsah) || !cti_hru(obsah, hra)) {
        oznam("Pozice je prázdná nebo poškozená. Pro pokračování stiskni klávesu SPACE!"_k);
        return Obrazovka::hlavni_menu;
    }
    oznam("Hra byla úspešně nahrána. Pro pokračování stiskni klávesu SPACE!"_k);
    hra.load = 1;
    nastav_koeficienty(hra.obtiznost);
    hra.popik = 1;
    std::memcpy(hra.mesto1, hra.mesto, sizeof hra.mesto1);
    return Obrazovka::game;
}

void zapis_do_tabulky() {
    std::string obsah;
    if (precti("tabulka.dat", obsah))
        cti_tabulku(obsah, hra.z);
    hra.aktiva = omez(std::int64_t{hra.stav[0]} + hra.stav[1] - hra.stav[2]);
    if (hra.aktiva <= hra.z[4].prachy) {
        oznam("Hra Vorak se s tebou loučí, nezapíšeš se však do tabulky. Stiskni SPACE!"_k);
        hra.ano = 0;
        return;
    }
    kopiruj(hra.z[4].jmeno, text(hra.jmeno)); // a 21-character name keeps its first 20
    hra.z[4].prachy = hra.aktiva;
    hra.z[4].obtiznost = hra.obtiznost;
    // Ascending; equal worths are never exchanged, which fixes their order.
    for (int a = 4; a >= 1; --a)
        for (int b = 0; b < a; ++b)
            if (hra.z[b].prachy > hra.z[a].prachy)
                std::swap(hra.z[b], hra.z[a]);
    if (!zapis("tabulka.dat", zapis_tabulky(hra.z))) {
        oznam("Zápis do tabulky se nepodařil. Stiskni klávesu SPACE!"_k);
        hra.ano = 0;
        return;
    }
    oznam("Gratuluji zapsal jsi se do tabulky nejlepších. Stiskni klávesu SPACE!"_k);
    hra.ano = 1;
}

void cist_tabulka() {
    init_hlavni_okno();
    clrscr();
    // 45 characters centre at column 0, so the text stays at the cursor: column 1.
    barva_centr_text(46, 1, "SIN SLAVY->5 NEJLEPSICH OBCHODNIKU VSECH DOB!", 2, 4);
    std::string obsah;
    if (precti("tabulka.dat", obsah)) {
        std::array<Tabulka, 5> t;
        for (int r = 0; r < 5; ++r) {
            kopiruj(t[r].jmeno, text(hra.jmeno1[r]));
            t[r].prachy = hra.majetek1[r];
            t[r].obtiznost = hra.obtiznost1[r];
        }
        cti_tabulku(obsah, t);
        for (int r = 0; r < 5; ++r) {
            kopiruj(hra.jmeno1[r], text(t[r].jmeno));
            hra.majetek1[r] = t[r].prachy;
            hra.obtiznost1[r] = t[r].obtiznost;
        }
    }
    barva_textxy(1, 3, "Jméno a pořadí         Obtížnost   Majetek"_k, 2, 4);
    static const char *const slova[4] = {"", "Mala", "Stredni", "Velka"};
    for (int r = 1; r <= 5; ++r) {
        std::snprintf(hra.tisk, sizeof hra.tisk, "%d) %-21s", r, hra.jmeno1[r - 1]);
        barva_textxy(1, 4 + r, hra.tisk, 2, 4);
        i32 o = hra.obtiznost1[r - 1];
        std::snprintf(hra.tisk, sizeof hra.tisk, "%-7s     %-10ld", slova[o >= 1 && o <= 3 ? o : 0],
                      static_cast<long>(hra.majetek1[r - 1]));
        barva_textxy(24, 4 + r, hra.tisk, 2, 4);
    }
    oznam("Pro pokračování stiskni klávesu SPACE!"_k);
}
