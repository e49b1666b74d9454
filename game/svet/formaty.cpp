#include "formaty.h"

#include <cstdio>
#include <limits>
#include <utility>

#include "ceny.h"

namespace {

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
    if (stejne_bez_velikosti(mesto, "Honkong"))
        return true;
    for (const auto &nazev : h.nazvy_mest)
        if (nazev[0] && stejne_bez_velikosti(mesto, text(nazev)))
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
                 const i32 (&cisla)[ulozena_hra::pocet_cisel]) {
    namespace u = ulozena_hra;
    if (jmeno.size() > 21 || !tisknutelny(jmeno) || !zname_mesto(h, mesto))
        return false;
    constexpr i32 max = std::numeric_limits<i32>::max();
    const i32 pocet_plaveb = cisla[u::pocet_plaveb], rok = cisla[u::rok];
    const i32 obtiznost = cisla[u::obtiznost], pop = cisla[u::popularita];
    if (pocet_plaveb < 1 || rok < prvni_rok || rok > prvni_rok + (max - 1) / 12 || obtiznost < 1 ||
        obtiznost > 3 || pop > nejvic_popularity)
        return false;
    const i32 *stav = cisla + u::stav;
    if (stav[slot_konto] < 0 || stav[slot_dluh] < 0)
        return false;
    for (int k = konzervy; k < lod; ++k)
        if (stav[slot_zbozi + k] < 0)
            return false;
    if (stav[slot_zbozi + lod] < 1)
        return false;
    for (int k = 0; k < pocet_zbozi; ++k)
        if (!cena_z_losovani(k, cisla[u::ceny + k]))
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
    i32 cisla[ulozena_hra::pocet_cisel];
    for (i32 &v : cisla)
        if (!c.cislo(v) || !c.za_polozkou_bila())
            return false;
    if (!dosazitelna(h, jmeno, mesto, cisla))
        return false;

    kopiruj(h.jmeno, jmeno);
    kopiruj(h.mesto, mesto);
    namespace u = ulozena_hra;
    h.pocet_plaveb = cisla[u::pocet_plaveb];
    h.rok = cisla[u::rok];
    h.obtiznost = cisla[u::obtiznost];
    h.popularita = cisla[u::popularita];
    for (int s = 0; s < pocet_slotu; ++s)
        h.stav[s] = cisla[u::stav + s];
    for (int k = 0; k < pocet_zbozi; ++k)
        h.bedny_mesto[k][1] = cisla[u::ceny + k];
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

bool zarad_do_tabulky(std::array<Tabulka, 5> &z, std::string_view jmeno, i32 majetek,
                      int obtiznost, std::array<int, 5> *puvod) {
    if (majetek <= z[4].prachy)
        return false;
    std::array<int, 5> odkud = {0, 1, 2, 3, 5};
    kopiruj(z[4].jmeno, jmeno); // a 21-character name keeps its first 20
    z[4].prachy = majetek;
    z[4].obtiznost = obtiznost;
    // Ascending; equal worths are never exchanged, which fixes their order.
    for (int a = 4; a >= 1; --a)
        for (int b = 0; b < a; ++b)
            if (z[b].prachy > z[a].prachy) {
                std::swap(z[b], z[a]);
                std::swap(odkud[b], odkud[a]);
            }
    if (puvod)
        *puvod = odkud;
    return true;
}
