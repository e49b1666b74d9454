#include "ukladani.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "barvy.h"
#include "ceny.h"
#include "okna.h"
#include "soubory.h"

namespace {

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
const char *const neprecist = "\nSoubor %s nešel přečíst!"_k;
const char *const poskozeny = "\nSoubor %s je poškozený!"_k;

void zprava(const char *format, const char *soubor) {
    std::snprintf(hra.tisk, sizeof hra.tisk, format, soubor);
    tiskni(hra.tisk);
}

// Reads a whole file with its message when it cannot be opened (a missing one too, unless
// told not to), read or closed.
Precteno precti(const char *soubor, std::string &obsah, bool hlasit_chybejici = true) {
    Precteno p = precti_soubor(soubor, obsah);
    if (p == Precteno::neotevren || (p == Precteno::chybi && hlasit_chybejici))
        zprava(neotevrit, soubor);
    else if (p == Precteno::necteno)
        zprava(neprecist, soubor);
    else if (p == Precteno::neuzavren)
        zprava(neuzavrit, soubor);
    return p;
}

// A file that is there but cannot be read: nothing may be written from it.
bool necitelny(Precteno p) {
    return !precteno_cele(p) && p != Precteno::chybi;
}

// The message of a failed write; true when it succeeded.
bool ohlas(Zapis z, const char *soubor) {
    switch (z) {
    case Zapis::ok:
        return true;
    case Zapis::neotevren:
        zprava(neotevrit, soubor);
        return false;
    case Zapis::nezapsan:
    case Zapis::neulozen:
        break;
    }
    zprava(neuzavrit, soubor);
    return false;
}

// Writes a whole file, with its message when it fails; false then, and the old file stays:
// one the platform could not keep gets back its old content `stary`.
bool zapis(const char *soubor, const std::string &obsah, const std::optional<std::string> &stary) {
    Zapis z = zapis_atomicky(soubor, obsah);
    if (z == Zapis::neulozen)
        vrat_soubor(soubor, stary);
    return ohlas(z, soubor);
}

// The lock of the game's files for a change; false, with its message, when it was not had.
bool zamceno(const Zamek &z) {
    if (z.stav() == Zamek::neotevren)
        zprava(neotevrit, Zamek::soubor);
    else if (z.stav() == Zamek::obsazen)
        tiskni("\nSoubory hry právě používá jiná hra!"_k);
    return z.stav() == Zamek::ziskan;
}

void soubor_pozice(char (&jmeno)[16], int pozice) {
    std::snprintf(jmeno, sizeof jmeno, "save%d.dat", pozice);
}

const char *const seznamy[2] = {"saves.dat", "time.dat"};

// Reads the slot list; false when a list is there but cannot be read. `stare`, when given,
// gets both files as they were (nullopt for one that was not there).
bool cti_pozice(bool hlasit_chybejici = true, std::optional<std::string> *stare = nullptr) {
    char(*const texty[2])[26] = {hra.jmena_save, hra.time_save};
    bool ok = true;
    for (int k = 0; k < 2; ++k) {
        std::string obsah;
        Precteno p = precti(seznamy[k], obsah, hlasit_chybejici);
        // A damaged list gives no names, and like an unreadable one nothing is written from it.
        bool poskozen = precteno_cele(p) && !cti_seznam(obsah, texty[k]);
        if (poskozen)
            zprava(poskozeny, seznamy[k]);
        if (stare)
            stare[k] = precteno_cele(p) ? std::optional(obsah) : std::nullopt;
        ok = ok && !necitelny(p) && !poskozen;
    }
    return ok;
}

// Slot s gets the name in jmenox and the time of day; the lists are read again first, as
// another game may have saved since they were shown. All or nothing: the game file and both
// lists are written and synced beside the old ones, then renamed, the game file first. When a
// rename fails, what was replaced gets its old content back, newest first; a list that cannot
// be put back leaves the files before it new, and a game file that cannot be put back is
// removed: a slot never loads a game under another save's name.
bool zapis_pozici_zamcene(int s, const char *soubor) {
    std::optional<std::string> stare[3];
    if (!cti_pozice(false, stare + 1))
        return false;
    kopiruj(hra.jmena_save[s], text(hra.jmenox));
    CasDne t = platforma().cas_dne();
    std::snprintf(hra.time_save[s], sizeof hra.time_save[s], "%2d:%02d:%02d", t.hodina, t.minuta,
                  t.sekunda);
    std::string obsah;
    if (precteno_cele(precti_soubor(soubor, obsah)))
        stare[0] = obsah;

    const char *const jmena[3] = {soubor, seznamy[0], seznamy[1]};
    const std::string nove[3] = {zapis_hry(hra), zapis_seznamu(hra.jmena_save),
                                 zapis_seznamu(hra.time_save)};
    Nahrada nahrady[3] = {Nahrada(jmena[0]), Nahrada(jmena[1]), Nahrada(jmena[2])};
    for (int k = 0; k < 3; ++k)
        if (!ohlas(nahrady[k].priprav(nove[k]), jmena[k]))
            return false;
    for (int k = 0; k < 3; ++k) {
        Zapis z = nahrady[k].proved();
        if (ohlas(z, jmena[k]))
            continue;
        for (int j = z == Zapis::neulozen ? k : k - 1; j >= 0; --j)
            if (!vrat_soubor(jmena[j], stare[j])) {
                if (j == 0)
                    vrat_soubor(soubor, std::nullopt);
                break;
            }
        return false;
    }
    return true;
}

// The lock is waited for with the signals free; then they are held until the files are done.
bool zapis_pozici(int s, const char *soubor) {
    Zamek zamek;
    if (!zamceno(zamek))
        return false;
    DrzeniSignalu drzeni;
    char jmeno[26], cas[26]; // a save that failed leaves the slot list as it was
    std::memcpy(jmeno, hra.jmena_save[s], sizeof jmeno);
    std::memcpy(cas, hra.time_save[s], sizeof cas);
    bool ok = zapis_pozici_zamcene(s, soubor);
    if (!ok) {
        std::memcpy(hra.jmena_save[s], jmeno, sizeof jmeno);
        std::memcpy(hra.time_save[s], cas, sizeof cas);
    }
    zamek.uvolni(); // before a held signal ends the game, so that no lock file stays
    return ok;
}

// The slot list with its prompt; reads the slot number until it is 1 to 5 and returns it.
int vyber_pozici(const char *titul, const char *vyzva) {
    init_hlavni_okno();
    clrscr();
    barva_centr_text(46, 1, titul, barvy::okno);
    barva_textxy(1, 3, "Pozice        Název uložené hry      Čas"_k, barvy::okno);
    for (int s = 1; s <= 5; ++s) {
        std::snprintf(hra.tisk, sizeof hra.tisk, "%d)            %s", s, hra.jmena_save[s - 1]);
        barva_textxy(1, 4 + s, hra.tisk, barvy::okno);
        barva_textxy(38, 4 + s, hra.time_save[s - 1], barvy::okno);
    }
    // 48 characters in a 45-column window: "[ ]" wraps to the start of row 12.
    barva_textxy(1, 11, vyzva, barvy::okno);
    for (;;) {
        cekej_na_klavesu(my.b_poz, my.b_tex);
        smaz_znak(1, 24, my.smaz_text);
        smaz_znak(4, 18, 1);
        const i32 pozice = vloz_long(1, "", 4, 18);
        if (pozice >= 1 && pozice <= 5)
            return pozice;
        hlaska("Zadej prosím číslo pozice v intervalu <1,5>!"_k, barvy::hlaska);
        zvonek();
    }
}

} // namespace

bool cti_seznam(std::string_view obsah, char (*texty)[26]) {
    Cteni c{obsah};
    std::string_view radky[5];
    int n = 0;
    for (; n < 5 && !c.konec(); ++n) {
        radky[n] = c.radek();
        if (!tisknutelny(radky[n]))
            return false;
        std::size_t zde = c.i;
        if (!c.konec() && !c.radek().empty())
            c.i = zde; // no separator: the line is the next slot's
    }
    for (int s = 0; s < n; ++s)
        kopiruj(texty[s], radky[s].substr(0, 25));
    return true;
}

std::string zapis_seznamu(const char (*texty)[26]) {
    std::string ven;
    for (int s = 0; s < 5; ++s) {
        ven += text(texty[s]);
        ven += "\n\n";
    }
    return ven;
}

namespace {

// Whether a town name is one the game can stand in: Honkong, where every game starts, or a
// name of the town list (in any letter case, as the departure compares them).
bool zname_mesto(const Hra &h, std::string_view mesto) {
    auto stejne = [](std::string_view a, std::string_view b) {
        auto male = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (a.size() != b.size())
            return false;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (male(a[k]) != male(b[k]))
                return false;
        return true;
    };
    if (stejne(mesto, "Honkong"))
        return true;
    for (const auto &nazev : h.nazvy_mest)
        if (nazev[0] && stejne(mesto, text(nazev)))
            return true;
    return false;
}

// What a game can reach, field by field; a file holding anything else is damaged. Sums that
// grow are held at the 32-bit limit, so the upper bounds are those of the type.
//   player's name   at most 21 characters (the name field), none a control byte
//   town            Honkong or a name of the town list
//   pocet_plaveb    1 and more: starts at 1, only grows
//   rok             1738 .. 1738 + (2^31 - 2) / 12, as the calendar derives it
//   obtiznost       1 .. 3: a save needs a game started or loaded
//   popularita      at most 100 (bought only up to 100); sales take points without a floor
//   cash            any: repayments and the month's costs may leave it below 0
//   bank, debt      0 and more: withdrawals and repayments stop at the balance
//   holdings        0 and more, empty crates too: no sale above the holding
//   ships           1 and more: the last ship cannot be sold
//   prices          per good from the lowest to the highest price the market draw gives
bool dosazitelna(const Hra &h, std::string_view jmeno, std::string_view mesto,
                 const i32 (&cisla)[27]) {
    if (jmeno.size() > 21 || !tisknutelny(jmeno) || !zname_mesto(h, mesto))
        return false;
    constexpr i32 max = std::numeric_limits<i32>::max();
    const i32 pocet_plaveb = cisla[0], rok = cisla[1], obtiznost = cisla[2], pop = cisla[3];
    if (pocet_plaveb < 1 || rok < 1738 || rok > 1738 + (max - 1) / 12 || obtiznost < 1 ||
        obtiznost > 3 || pop > 100)
        return false;
    for (int k = 1; k < 12; ++k)
        if (cisla[4 + k] < 0)
            return false;
    if (cisla[4 + 12] < 1)
        return false;
    for (int k = 0; k < pocet_zbozi; ++k)
        if (!cena_z_losovani(k, cisla[17 + k]))
            return false;
    return true;
}

} // namespace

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
    if (!dosazitelna(h, jmeno, mesto, cisla))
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

bool cti_tabulku(std::string_view obsah, std::array<Tabulka, 5> &z) {
    Cteni c{obsah};
    std::array<Tabulka, 5> precteno = z;
    for (Tabulka &t : precteno) {
        if (c.konec())
            break;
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
        if (!tisknutelny(jmeno))
            return false;
        kopiruj(t.jmeno, jmeno);
        i32 v;
        if (c.cislo(v)) {
            t.prachy = v;
            if (c.cislo(v))
                t.obtiznost = v;
        }
        c.radek(); // the rest of the line is dropped
    }
    z = precteno;
    return true;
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

Obrazovka save_game() {
    if (hra.poprve == 1) {
        oznam("Není co ukládat. Radím začít novou hru. Pro pokračování stiskni klávesu SPACE!"_k);
        return Obrazovka::hlavni_menu;
    }
    cti_pozice();
    const int pozice = vyber_pozici("ZDE SI MŮŽEŠ ULOŽIT HRU DO NĚJAKÉ POZICE:"_k,
                                    "Zadej pozici <1,5>, kam si chceš uložit hru: [ ]"_k);
    init_hlavni_okno();
    barva_textxy(1, 13, "Napiš, jak se bude jmenovat uložená hra:"_k, barvy::okno);
    barva_textxy(1, 14, "[", barvy::okno);
    barva_textxy(27, 14, "]", barvy::okno);
    vloz_text(25, "", 4, 20);
    kopiruj(hra.jmenox, text(my.string));

    char soubor[16];
    soubor_pozice(soubor, pozice);
    bool ok = zapis_pozici(pozice - 1, soubor);
    oznam(ok ? "Hra byla uložena. Pro pokračovaní stiskni klávesu SPACE!"_k
             : "Hru se nepodařilo uložit. Pro pokračování stiskni klávesu SPACE!"_k);
    return Obrazovka::hlavni_menu;
}

Obrazovka load_game() {
    cti_pozice();
    const int pozice = vyber_pozici("ZDE SI MUZES NAHRAT HRU Z NEJAKE POZICE:",
                                    "Zadej pozici <1,5>, odkud chceš nahrát hru:  [ ]"_k);
    char soubor[16];
    soubor_pozice(soubor, pozice);
    std::string obsah;
    if (!precteno_cele(precti(soubor, obsah)) || !cti_hru(obsah, hra)) {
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

namespace {

struct VysledekZapisu {
    const char *zprava; // for the player
    bool zapsan;        // the game entered the table
};

// Reads the table, decides and writes. A table that is there but cannot be read, or is
// damaged, is neither judged nor replaced.
VysledekZapisu zapis_do_tabulky_zamcene(const Zamek &zamek) {
    const VysledekZapisu nezdar{"Zápis do tabulky se nepodařil. Stiskni klávesu SPACE!"_k, false};
    std::string obsah;
    Precteno p = precti("tabulka.dat", obsah);
    if (necitelny(p))
        return nezdar;
    if (precteno_cele(p) && !cti_tabulku(obsah, hra.z)) {
        zprava(poskozeny, "tabulka.dat");
        return nezdar;
    }
    hra.aktiva = omez(std::int64_t{hra.stav[0]} + hra.stav[1] - hra.stav[2]);
    if (hra.aktiva <= hra.z[4].prachy)
        return {"Hra Vorak se s tebou loučí, nezapíšeš se však do tabulky. Stiskni SPACE!"_k, false};
    kopiruj(hra.z[4].jmeno, text(hra.jmeno)); // a 21-character name keeps its first 20
    hra.z[4].prachy = hra.aktiva;
    hra.z[4].obtiznost = hra.obtiznost;
    // Ascending; equal worths are never exchanged, which fixes their order.
    for (int a = 4; a >= 1; --a)
        for (int b = 0; b < a; ++b)
            if (hra.z[b].prachy > hra.z[a].prachy)
                std::swap(hra.z[b], hra.z[a]);
    const std::optional<std::string> stara =
        precteno_cele(p) ? std::optional(obsah) : std::nullopt;
    if (!zamceno(zamek) || !zapis("tabulka.dat", zapis_tabulky(hra.z), stara))
        return nezdar;
    return {"Gratuluji zapsal jsi se do tabulky nejlepších. Stiskni klávesu SPACE!"_k, true};
}

} // namespace

// Under the lock, so that two games quitting at once both enter; a table read without it
// (the lock was not had) may still turn the player away, as that writes nothing.
bool zapis_do_tabulky() {
    Zamek zamek;
    VysledekZapisu v;
    {
        DrzeniSignalu drzeni;
        v = zapis_do_tabulky_zamcene(zamek);
        zamek.uvolni();
    }
    oznam(v.zprava);
    return v.zapsan;
}

void cist_tabulka() {
    init_hlavni_okno();
    clrscr();
    // 45 characters centre at column 0, so the text stays at the cursor: column 1.
    barva_centr_text(46, 1, "SIN SLAVY->5 NEJLEPSICH OBCHODNIKU VSECH DOB!", barvy::okno);
    std::string obsah;
    if (precteno_cele(precti("tabulka.dat", obsah))) {
        std::array<Tabulka, 5> t;
        for (int r = 0; r < 5; ++r) {
            kopiruj(t[r].jmeno, text(hra.jmeno1[r]));
            t[r].prachy = hra.majetek1[r];
            t[r].obtiznost = hra.obtiznost1[r];
        }
        if (!cti_tabulku(obsah, t))
            zprava(poskozeny, "tabulka.dat"); // the rows stay as they were
        for (int r = 0; r < 5; ++r) {
            kopiruj(hra.jmeno1[r], text(t[r].jmeno));
            hra.majetek1[r] = t[r].prachy;
            hra.obtiznost1[r] = t[r].obtiznost;
        }
    }
    barva_textxy(1, 3, "Jméno a pořadí         Obtížnost   Majetek"_k, barvy::okno);
    static const char *const slova[4] = {"", "Mala", "Stredni", "Velka"};
    for (int r = 1; r <= 5; ++r) {
        std::snprintf(hra.tisk, sizeof hra.tisk, "%d) %-21s", r, hra.jmeno1[r - 1]);
        barva_textxy(1, 4 + r, hra.tisk, barvy::okno);
        i32 o = hra.obtiznost1[r - 1];
        std::snprintf(hra.tisk, sizeof hra.tisk, "%-7s     %-10ld", slova[o >= 1 && o <= 3 ? o : 0],
                      static_cast<long>(hra.majetek1[r - 1]));
        barva_textxy(24, 4 + r, hra.tisk, barvy::okno);
    }
    oznam("Pro pokračování stiskni klávesu SPACE!"_k);
}
