#include "vykreslovac.h"

#include "cp852.h"
#include "preklad.h"

#include <utility>

const std::array<std::string, 256> &znaky_utf8() {
    static const std::array<std::string, 256> tabulka = [] {
        static constexpr char32_t ridici[32] = {
            U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
            U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
            U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
            U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b) {
            char32_t c = b < 32     ? ridici[b]
                         : b == 127 ? U'\u2302'
                                    : cp852::na_unicode(static_cast<unsigned char>(b));
            cp852::pridej_utf8(t[b], c);
        }
        return t;
    }();
    return tabulka;
}

namespace {

// DOS colour numbers in the order of the ANSI ones.
constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void pridej_kod(std::string &p, int barva, int zaklad) {
    if (!p.empty())
        p += ';';
    int kod = barva < 0   ? zaklad + 9
              : barva < 8 ? zaklad + ansi[barva]
                          : zaklad + 60 + ansi[barva - 8];
    p += std::to_string(kod);
}

void popredi_a_pozadi(std::int16_t atribut, int &popredi, int &pozadi) {
    popredi = atribut < 0 ? -1 : atribut & 0x0F;
    pozadi = atribut < 0 ? -1 : (atribut >> 4) & 0x0F;
}

const char vymaz[] = "\x1b[39;49m\x1b[H\x1b[2J";

} // namespace

void Vykreslovac::barvy(std::string &ven, std::int16_t atribut) {
    int popredi, pozadi;
    popredi_a_pozadi(atribut, popredi, pozadi);
    std::string p;
    if (popredi != popredi_)
        pridej_kod(p, popredi, 30);
    if (pozadi != pozadi_)
        pridej_kod(p, pozadi, 40);
    if (!p.empty())
        ven += "\x1b[" + p + "m";
    popredi_ = popredi, pozadi_ = pozadi;
}

// Moves the terminal cursor to (x, y) by the shortest means it knows, rewriting a few
// unchanged cells when that is shorter than a cursor move.
void Vykreslovac::presun(std::string &ven, const Konzole &k, int x, int y) {
    if (tx_ == x && ty_ == y)
        return;
    if (ty_ == y && x == 1) {
        ven += '\r';
    } else if (ty_ == y && tx_ > 0 && x > tx_) {
        int n = x - tx_;
        std::string skok = n == 1 ? "\x1b[C" : "\x1b[" + std::to_string(n) + "C";
        std::string mezi;
        for (int c = tx_; c < x && mezi.size() <= skok.size(); ++c) {
            const Bunka &b = k.bunky[y - 1][c - 1];
            int popredi, pozadi;
            popredi_a_pozadi(b.atribut, popredi, pozadi);
            if (popredi != popredi_ || pozadi != pozadi_) {
                mezi.assign(skok.size() + 1, ' ');
                break;
            }
            mezi += s_.znaky[b.znak];
        }
        ven += mezi.size() <= skok.size() ? mezi : skok;
    } else if (ty_ > 0 && y == ty_ + 1 && x == 1) {
        ven += "\r\n";
    } else if (x == 1 && y == 1) {
        ven += "\x1b[H";
    } else if (x == 1) {
        ven += "\x1b[" + std::to_string(y) + "H";
    } else {
        ven += "\x1b[" + std::to_string(y) + ';' + std::to_string(x) + 'H';
    }
    tx_ = x, ty_ = y;
}

std::string Vykreslovac::snimek(const Konzole &k) {
    std::string ven;
    if (!platne_) {
        ven += vymaz;
        for (auto &r : ukazano_)
            r.fill(Bunka{});
        popredi_ = pozadi_ = -1;
        tx_ = ty_ = 1;
        platne_ = true;
    }
    for (int y = 1; y <= Konzole::vyska; ++y)
        for (int x = 1; x <= Konzole::sirka; ++x) {
            const Bunka &b = k.bunky[y - 1][x - 1];
            if (b == ukazano_[y - 1][x - 1])
                continue;
            presun(ven, k, x, y);
            barvy(ven, b.atribut);
            ven += s_.znaky[b.znak];
            ukazano_[y - 1][x - 1] = b;
            tx_ = x + 1; // past the last column: only a carriage return or an absolute move
        }
    // A burst of sounds in one frame rings a few times, not a hundred.
    long zvuky = (k.tony - tony_) + (k.zvonky - zvonky_);
    for (long i = 0; i < zvuky && i < 3; ++i)
        ven += '\a';
    tony_ = k.tony, zvonky_ = k.zvonky;

    int viditelny = k.kurzor != 0;
    if (viditelny != viditelny_)
        ven += viditelny ? s_.ukaz_kurzor : s_.skryj_kurzor;
    viditelny_ = viditelny;
    if (viditelny) {
        if (k.kurzor != tvar_)
            ven += k.kurzor == 1 ? s_.kurzor_plny : s_.kurzor_normalni;
        tvar_ = k.kurzor;
        presun(ven, k, k.kx, k.ky);
    }
    return ven;
}

std::string Vykreslovac::upozorneni_male_okno() {
    platne_ = false;
    popredi_ = pozadi_ = -1;
    tx_ = ty_ = 0;
    std::string ven = vymaz;
    const std::string zprava = std::string(preloz("vystup:80", "Okno terminálu je příliš malé.")) +
                               "\r\n" +
                               preloz("vystup:80", "Vorak potřebuje alespoň 80 × 25 znaků.");
    for (char c : cp852::z_utf8(zprava))
        ven += c == '\r' || c == '\n' ? std::string(1, c) : s_.znaky[static_cast<unsigned char>(c)];
    return ven;
}
