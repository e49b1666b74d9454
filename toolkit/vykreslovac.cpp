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

// A select graphic rendition sequence with plain numeric parameters, "ESC [ 1;34 m": where
// `s` ends in one, `pred` gets what comes before it and `parametry` its parameters.
bool konci_sgr(const std::string &s, std::string &pred, std::string &parametry) {
    if (s.size() < 3 || s.back() != 'm')
        return false;
    std::size_t i = s.size() - 1;
    while (i > 0 && ((s[i - 1] >= '0' && s[i - 1] <= '9') || s[i - 1] == ';'))
        --i;
    if (i < 2 || s[i - 1] != '[' || s[i - 2] != '\x1b')
        return false;
    pred = s.substr(0, i - 2);
    parametry = s.substr(i, s.size() - 1 - i);
    return true;
}

// Appends sequences, joining those that follow one another into one SGR sequence: the
// colour pair of a cell costs "ESC [ 34;42 m" rather than two sequences.
class Sgr {
  public:
    explicit Sgr(std::string &ven) : ven_(ven) {}
    ~Sgr() { uzavri(); }
    void operator()(const std::string &kus) {
        std::string pred, parametry;
        if (!konci_sgr(kus, pred, parametry)) {
            uzavri();
            ven_ += kus;
            return;
        }
        if (!pred.empty())
            uzavri(), ven_ += pred;
        if (otevreno_) // an empty parameter list means 0, which a joined one has to say
            parametry_ = (parametry_.empty() ? "0" : parametry_) + ';' +
                         (parametry.empty() ? "0" : parametry);
        else
            parametry_ = parametry, otevreno_ = true;
    }

  private:
    std::string &ven_;
    std::string parametry_;
    bool otevreno_ = false;
    void uzavri() {
        if (otevreno_)
            ven_ += "\x1b[" + parametry_ + 'm';
        otevreno_ = false;
    }
};

// Whether turning the attributes off also leaves the line-drawing set (xterm's "ESC ( B").
bool vypina_cary(const Schopnosti &s) {
    return !s.cary_vypni.empty() && s.bez_atributu.find(s.cary_vypni) != std::string::npos;
}

} // namespace

std::array<std::string, 16> barvy_ansi(int zaklad) {
    std::array<std::string, 16> t;
    for (int c = 0; c < 16; ++c)
        t[c] = "\x1b[" + std::to_string(zaklad + (c < 8 ? 0 : 60) + ansi[c % 8]) + 'm';
    return t;
}

std::array<std::string, 16> barvy_prime(int zaklad) {
    std::array<std::string, 16> t;
    for (int c = 0; c < 16; ++c)
        t[c] = "\x1b[" + std::to_string(zaklad) + ";2;" + std::to_string(paleta_dos[c].r) + ';' +
               std::to_string(paleta_dos[c].g) + ';' + std::to_string(paleta_dos[c].b) + 'm';
    return t;
}

Vykreslovac::Vzhled Vykreslovac::vzhled(const Konzole &k, const Bunka &b) const {
    Vzhled v;
    v.cara = s_.cara[b.znak];
    int popredi = b.atribut < 0 ? -1 : b.atribut & 0x0F;
    int pozadi = b.atribut < 0 ? -1 : (b.atribut >> 4) & 0x0F;
    if (s_.barevny) {
        if (popredi >= 8 && s_.popredi[popredi].empty())
            popredi -= 8, v.atributy |= 1; // the bright colours of eight: bold
        if (pozadi >= 8 && s_.pozadi[pozadi].empty())
            pozadi -= 8;
        v.popredi = popredi, v.pozadi = pozadi;
        return v;
    }
    int a = k.barvy_obrazovky;
    int text_obrazovky = a < 0 ? -1 : a & 0x0F, pozadi_obrazovky = a < 0 ? -1 : (a >> 4) & 0x0F;
    if (pozadi >= 0 && pozadi != pozadi_obrazovky)
        v.atributy |= 2;
    if (popredi >= 0 && popredi != text_obrazovky) {
        if (!s_.tucne.empty())
            v.atributy |= 1;
        else if (b.znak != ' ' && b.znak != 0 && b.znak != 255)
            v.atributy |= 4; // an underlined blank would draw a line
    }
    return v;
}

void Vykreslovac::nastav(std::string &ven, const Vzhled &v) {
    {
        Sgr sgr(ven);
        auto bez_atributu = [&] {
            sgr(s_.bez_atributu);
            stav_.popredi = stav_.pozadi = -1, stav_.atributy = 0;
            stav_.cara = stav_.cara && !vypina_cary(s_);
        };
        if ((stav_.atributy & ~v.atributy) != 0 && !s_.bez_atributu.empty())
            bez_atributu();
        if ((v.popredi < 0 && stav_.popredi >= 0) || (v.pozadi < 0 && stav_.pozadi >= 0)) {
            if (!s_.puvodni_barvy.empty())
                sgr(s_.puvodni_barvy), stav_.popredi = stav_.pozadi = -1;
            else
                bez_atributu();
        }
        const std::string *atributy[] = {&s_.tucne, &s_.inverzni, &s_.podtrzene};
        for (int i = 0; i < 3; ++i)
            if ((v.atributy & ~stav_.atributy) & (1 << i))
                sgr(*atributy[i]);
        if (v.popredi >= 0 && v.popredi != stav_.popredi)
            sgr(s_.popredi[v.popredi]);
        if (v.pozadi >= 0 && v.pozadi != stav_.pozadi)
            sgr(s_.pozadi[v.pozadi]);
    }
    if (v.cara != stav_.cara)
        ven += v.cara ? s_.cary_zapni : s_.cary_vypni;
    stav_ = v;
}

// The terminal's own colours, no attributes, the usual character set, then the clear.
void Vykreslovac::vymaz(std::string &ven) {
    if (stav_.atributy != 0 || s_.puvodni_barvy.empty()) {
        ven += s_.bez_atributu;
        stav_.cara = stav_.cara && !vypina_cary(s_);
    } else {
        ven += s_.puvodni_barvy;
    }
    if (stav_.cara)
        ven += s_.cary_vypni;
    ven += s_.smaz;
    stav_ = Vzhled{};
}

// The bytes that move the terminal cursor from (z_x, z_y) to (x, y) by the shortest means
// it knows, rewriting a few unchanged cells when that is shorter than a cursor move; z_y 0
// when the position is unknown.
std::string Vykreslovac::skok(const Konzole &k, int z_x, int z_y, int x, int y) const {
    if (z_x == x && z_y == y)
        return {};
    if (z_y == y && x == 1)
        return "\r";
    if (z_y == y && z_x > 0 && x > z_x) {
        int n = x - z_x;
        std::string skok = n == 1 ? "\x1b[C" : "\x1b[" + std::to_string(n) + "C";
        std::string mezi;
        for (int c = z_x; c < x && mezi.size() <= skok.size(); ++c) {
            const Bunka &b = k.bunky[y - 1][c - 1];
            if (!(vzhled(k, b) == stav_) || !(b == ukazano_[y - 1][c - 1]))
                return skok;
            mezi += s_.znaky[b.znak];
        }
        return mezi.size() <= skok.size() ? mezi : skok;
    }
    if (z_y > 0 && y == z_y + 1 && x == 1)
        return "\r\n";
    if (x == 1 && y == 1)
        return "\x1b[H";
    if (x == 1)
        return "\x1b[" + std::to_string(y) + "H";
    return "\x1b[" + std::to_string(y) + ';' + std::to_string(x) + 'H';
}

void Vykreslovac::presun(std::string &ven, const Konzole &k, int x, int y) {
    ven += skok(k, tx_, ty_, x, y);
    tx_ = x, ty_ = y;
}

// A cell that erasing shows as it is: a blank in a look that has no reverse video, whose
// background is the one erasing fills with (the current one, or the terminal's own).
bool Vykreslovac::mazatelna(const Konzole &k, const Bunka &b, const Vzhled &v) const {
    if (s_.znaky[b.znak] != " ")
        return false;
    const Vzhled w = vzhled(k, b);
    return (w.atributy & 2) == 0 && !w.cara && w.pozadi == v.pozadi &&
           (s_.maze_v_pozadi || w.pozadi < 0);
}

// Where a changed cell at (x, y) begins a run that erasing or repeating writes in fewer
// bytes than the cells themselves (the cursor move after it counted in), writes it and gives
// the column after the run; else writes nothing and gives 0.
int Vykreslovac::beh(std::string &ven, const Konzole &k, int x, int y) {
    const auto &radek = k.bunky[y - 1];
    const auto &videno = ukazano_[y - 1];
    const Bunka &b = radek[x - 1];
    const Vzhled v = vzhled(k, b);
    // Where the next change is, to price the cursor move after the run.
    auto dalsi_zmena = [&](int od_x) {
        for (int yy = y; yy <= Konzole::vyska; ++yy)
            for (int xx = yy == y ? od_x : 1; xx <= Konzole::sirka; ++xx)
                if (!(k.bunky[yy - 1][xx - 1] == ukazano_[yy - 1][xx - 1]))
                    return std::pair{xx, yy};
        return std::pair{0, 0};
    };
    auto cena_skoku = [&](int z_x, std::pair<int, int> kam) {
        return kam.second == 0 ? 0 : static_cast<int>(skok(k, z_x, y, kam.first, kam.second).size());
    };

    // Each way is priced against writing the same cells one by one; the larger saving wins.
    struct Zpusob {
        std::string bajty;
        int az = 0;        // the last cell it writes
        bool kurzor_stoji; // erasing leaves the cursor where it was
        int uspora = 0;
    };
    auto cena = [&](const Zpusob &z, int posledni) {
        const auto kam = dalsi_zmena(posledni + 1);
        const int jednotlive = posledni - x + 1 + cena_skoku(posledni + 1, kam);
        const int tak = static_cast<int>(z.bajty.size()) +
                        cena_skoku(z.kurzor_stoji ? x : z.az + 1, kam);
        return jednotlive - tak;
    };
    Zpusob nejlepsi;

    // Blanks that erasing shows as they are; the run ends at its last changed cell, or at
    // the row's end for el.
    if (mazatelna(k, b, v) && (s_.smaz_znaky || !s_.smaz_do_konce.empty())) {
        int konec = x, posledni = x;
        while (konec < Konzole::sirka && mazatelna(k, radek[konec], v))
            if (!(radek[konec] == videno[konec]))
                posledni = ++konec;
            else
                ++konec;
        Zpusob z{s_.smaz_znaky ? "\x1b[" + std::to_string(posledni - x + 1) + "X" : "",
                 posledni, true};
        if (konec == Konzole::sirka && !s_.smaz_do_konce.empty() &&
            (z.bajty.empty() || s_.smaz_do_konce.size() <= z.bajty.size()))
            z.bajty = s_.smaz_do_konce, z.az = Konzole::sirka;
        z.uspora = cena(z, posledni);
        if (!z.bajty.empty() && z.uspora > nejlepsi.uspora)
            nejlepsi = z;
    }
    // One character of one byte many times over: once, then repeated.
    const std::string &znak = s_.znaky[b.znak];
    if (s_.opakuj && znak.size() == 1 && znak[0] >= ' ' && znak[0] < 0x7F && !v.cara) {
        int konec = x, posledni = x;
        while (konec < Konzole::sirka && radek[konec] == b)
            if (!(radek[konec] == videno[konec]))
                posledni = ++konec;
            else
                ++konec;
        if (posledni - x >= 2) {
            Zpusob z{znak + "\x1b[" + std::to_string(posledni - x) + "b", posledni, false};
            z.uspora = cena(z, posledni);
            if (z.uspora > nejlepsi.uspora)
                nejlepsi = z;
        }
    }
    if (nejlepsi.uspora <= 0)
        return 0;
    // The cells' own look also before erasing: a terminal whose entry has no bce may still
    // erase in the current background (tmux does), which is then the right one.
    presun(ven, k, x, y);
    nastav(ven, v);
    ven += nejlepsi.bajty;
    for (int c = x; c <= nejlepsi.az; ++c)
        ukazano_[y - 1][c - 1] = radek[c - 1];
    tx_ = nejlepsi.kurzor_stoji ? x : nejlepsi.az + 1;
    return nejlepsi.az + 1;
}

std::string Vykreslovac::snimek(const Konzole &k) {
    std::string ven;
    if (!platne_) {
        vymaz(ven);
        for (auto &r : ukazano_)
            r.fill(Bunka{});
        tx_ = ty_ = 1;
        platne_ = true;
    }
    for (int y = 1; y <= Konzole::vyska; ++y)
        for (int x = 1; x <= Konzole::sirka; ++x) {
            const Bunka &b = k.bunky[y - 1][x - 1];
            if (b == ukazano_[y - 1][x - 1])
                continue;
            if (int za = beh(ven, k, x, y); za > 0) {
                x = za - 1;
                continue;
            }
            presun(ven, k, x, y);
            nastav(ven, vzhled(k, b));
            ven += s_.znaky[b.znak];
            ukazano_[y - 1][x - 1] = b;
            tx_ = x + 1; // past the last column: only a carriage return or an absolute move
        }
    // A burst of sounds in one frame rings a few times, not a hundred.
    long zvuky = (k.tony - tony_) + (k.zvonky - zvonky_);
    for (long i = 0; i < zvuky && i < 3; ++i)
        ven += '\a';
    tony_ = k.tony, zvonky_ = k.zvonky;

    // With a focus the cursor is hidden and waits there; the picture is the same.
    Konzole::Misto fokus = k.kde_fokus();
    bool na_fokusu = fokus.x >= 1 && fokus.x <= Konzole::sirka && fokus.y >= 1 &&
                     fokus.y <= Konzole::vyska;
    int viditelny = !na_fokusu && k.kurzor != 0;
    if (viditelny != viditelny_)
        ven += viditelny ? s_.ukaz_kurzor : s_.skryj_kurzor;
    viditelny_ = viditelny;
    if (viditelny) {
        if (k.kurzor != tvar_)
            ven += k.kurzor == 1 ? s_.kurzor_plny : s_.kurzor_normalni;
        tvar_ = k.kurzor;
        presun(ven, k, k.kx, k.ky);
    } else if (na_fokusu) {
        presun(ven, k, fokus.x, fokus.y);
    }
    return ven;
}

std::string Vykreslovac::upozorneni_male_okno() {
    platne_ = false;
    tx_ = ty_ = 0;
    std::string ven;
    vymaz(ven);
    const std::string zprava = std::string(preloz("vystup:80", "Okno terminálu je příliš malé.")) +
                               "\r\n" +
                               preloz("vystup:80", "Vorak potřebuje alespoň 80 × 25 znaků.");
    for (char c : cp852::z_utf8(zprava)) {
        auto b = static_cast<unsigned char>(c);
        if (c == '\r' || c == '\n') {
            ven += c;
            continue;
        }
        Vzhled v;
        v.cara = s_.cara[b];
        nastav(ven, v);
        ven += s_.znaky[b];
    }
    return ven;
}
