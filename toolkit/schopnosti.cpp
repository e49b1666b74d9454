#include "schopnosti.h"

#include <iconv.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "cp852.h"
#include "klavesy.h"
#include "preklad.h"

namespace {

// ASCII stand-ins for code page 852 bytes 128..255, in the order of `cp852::horni`.
constexpr char bez_diakritiky[] = "CueaauccleOoiZAC"
                                  "ELlooLlSsOUTtLxc"
                                  "aiouAaZzEe-zCs<>"
                                  "###|+AAES+|++Zz+"
                                  "++++-+Aa+++++=+*"
                                  "dDDEdNIIe++##TU#"
                                  "OsONnnSsRUrUyYt'"
                                  "-\",^^S/,o\"'uRr# ";
static_assert(sizeof bez_diakritiky == 129);
// ... and for the DOS glyphs of the control bytes 0..31.
constexpr char ridici_nahrady[] = " oo*****#o#**** ><|!PS-|^v><L-^v";
static_assert(sizeof ridici_nahrady == 33);

char nahrada(int b) {
    if (b < 32)
        return b == 15 ? '*' : ridici_nahrady[b];
    if (b == 127)
        return '^';
    return b < 127 ? static_cast<char>(b) : bez_diakritiky[b - 128];
}

// A set's name as iconv takes it for exact conversion: "ISO-8859-2//TRANSLIT" would turn
// every missing character into a '?' that looks like a character the set has.
std::string jmeno_sady(std::string_view sada) {
    return std::string(sada.substr(0, sada.find("//")));
}

bool je_utf8(std::string_view sada) {
    std::string s;
    for (char c : sada)
        if (c != '-' && c != '_')
            s += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s == "UTF8";
}

const iconv_t zadny = reinterpret_cast<iconv_t>(-1);

// One byte of a set read alone through iconv (set to UTF-8): 0 with the character in `utf8`,
// else the error (EILSEQ: no character; EINVAL: the start of a longer one).
int bajt_sady(iconv_t cd, int b, std::string &utf8) {
    char z = static_cast<char>(b), ven[8];
    char *vstup = &z, *kam = ven;
    std::size_t zbyva = 1, misto = sizeof ven;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &vstup, &zbyva, &kam, &misto) == static_cast<std::size_t>(-1))
        return errno;
    utf8.assign(ven, kam);
    return 0;
}

// The code page 852 code (128..255) of a UTF-8 character, or -1.
int kod_852(std::string_view utf8) {
    std::size_t i = 0;
    char32_t u = utf8.empty() ? 0xFFFFFFFF : cp852::dekoduj_utf8(utf8, i);
    int kod = u == 0xFFFFFFFF ? -1 : cp852::z_unicode(u);
    return kod >= 128 ? kod : -1;
}

// Whether the set writes some characters in more than one byte (GB18030, the EUC sets):
// a lone byte 128..255 is then the start of a character rather than one.
bool vicebajtova(const std::string &sada) {
    iconv_t cd = iconv_open("UTF-8", sada.c_str());
    if (cd == zadny)
        return false;
    bool ano = false;
    std::string utf8;
    for (int b = 128; b < 256 && !ano; ++b)
        ano = bajt_sady(cd, b, utf8) == EINVAL;
    iconv_close(cd);
    return ano;
}

// One character through iconv; the byte it becomes in the set, or -1 when the set lacks it
// or needs more than one byte (a cell is one column and one byte).
int jeden_bajt(iconv_t cd, const std::string &utf8) {
    if (cd == zadny)
        return -1;
    char ven[8];
    char *vstup = const_cast<char *>(utf8.data()), *kam = ven;
    std::size_t zbyva = utf8.size(), misto = sizeof ven;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &vstup, &zbyva, &kam, &misto) == static_cast<std::size_t>(-1) ||
        iconv(cd, nullptr, nullptr, &kam, &misto) == static_cast<std::size_t>(-1) || kam - ven != 1)
        return -1;
    auto b = static_cast<unsigned char>(ven[0]);
    return b < 0x20 || b == 0x7F ? -1 : b;
}

// A capability's string without its padding ("$<5>"), which no terminal of today needs;
// empty when the terminal lacks it.
std::string bez_prodlev(const char *s) {
    std::string ven;
    if (s == nullptr || s == reinterpret_cast<const char *>(-1))
        return ven;
    for (const char *p = s; *p;) {
        if (p[0] == '$' && p[1] == '<') {
            const char *q = p + 2;
            while ((*q >= '0' && *q <= '9') || *q == '.' || *q == '*' || *q == '/')
                ++q;
            if (*q == '>') {
                p = q + 1;
                continue;
            }
        }
        ven += *p++;
    }
    return ven;
}

std::string schopnost(const char *jmeno) {
    return bez_prodlev(tigetstr(const_cast<char *>(jmeno)));
}

// A capability with its parameters filled in; empty when the terminal lacks it.
template <typename... Cisla> std::string s_parametry(const char *jmeno, Cisla... cisla) {
    char *s = tigetstr(const_cast<char *>(jmeno));
    if (s == nullptr || s == reinterpret_cast<char *>(-1))
        return {};
    return bez_prodlev(tiparm(s, cisla...));
}

} // namespace

std::array<std::string, 256> znaky_sady(std::string_view jmeno) {
    if (je_utf8(jmeno))
        return znaky_utf8();
    std::string sada = jmeno_sady(jmeno);
    // In a multi-byte set a byte above 127 would begin a character: only ASCII stands alone.
    int nejvys = vicebajtova(sada) ? 127 : 255;
    std::array<std::string, 256> t;
    iconv_t cd = iconv_open(sada.c_str(), "UTF-8");
    for (int b = 0; b < 256; ++b) {
        int v = b == 0 ? ' ' : jeden_bajt(cd, znaky_utf8()[b]);
        t[b] = std::string(1, v >= 0 && v <= nejvys ? static_cast<char>(v) : nahrada(b));
    }
    if (cd != zadny)
        iconv_close(cd);
    return t;
}

namespace {

// The line-drawing character (a VT100 letter of `acsc`) that stands for a frame piece, a
// double line by the single one; 0 for none.
char znak_car(char32_t c) {
    switch (c) {
    case U'─': case U'═': return 'q';
    case U'│': case U'║': return 'x';
    case U'┌': case U'╔': return 'l';
    case U'┐': case U'╗': return 'k';
    case U'└': case U'╚': return 'm';
    case U'┘': case U'╝': return 'j';
    case U'├': case U'╠': return 't';
    case U'┤': case U'╣': return 'u';
    case U'┬': case U'╦': return 'w';
    case U'┴': case U'╩': return 'v';
    case U'┼': case U'╬': return 'n';
    case U'░': case U'▒': case U'▓': return 'a';
    case U'█': return '0';
    default: return 0;
    }
}

// Frame pieces the set lacks (each cell shows its ASCII stand-in) drawn from the terminal's
// line-drawing set where its description has one. True when some cell uses it.
bool cary_terminalu(Schopnosti &s, const std::string &sada, const std::string &acsc) {
    if (je_utf8(sada) || acsc.empty() || s.cary_zapni.empty() || s.cary_vypni.empty())
        return false;
    auto vlastni = znaky_sady(sada);
    iconv_t cd = iconv_open(jmeno_sady(sada).c_str(), "UTF-8");
    bool pouzito = false;
    for (int b = 128; b < 256; ++b) {
        char vt100 = znak_car(cp852::na_unicode(static_cast<unsigned char>(b)));
        if (vt100 == 0 || jeden_bajt(cd, znaky_utf8()[b]) >= 0)
            continue; // no frame piece, or one the set has itself
        for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
            if (acsc[i] == vt100) {
                s.znaky[b] = std::string(1, acsc[i + 1]);
                s.cara[b] = pouzito = true;
                break;
            }
    }
    if (cd != zadny)
        iconv_close(cd);
    return pouzito;
}

// Whether the entry says its terminal takes direct colour: ncurses' RGB (a flag, or a
// number or string of the bits per colour) or tmux's Tc.
bool prime_barvy_terminalu() {
    char rgb[] = "RGB", tc[] = "Tc";
    const char *s = tigetstr(rgb);
    return tigetflag(rgb) > 0 || tigetflag(tc) > 0 || tigetnum(rgb) > 0 ||
           (s != nullptr && s != reinterpret_cast<const char *>(-1));
}

// Colours from the description: `setaf`/`setab` for the DOS colours in the ANSI order; the
// bright ones as colours 8..15 where it has 16, else left empty (shown in bold); where the
// terminal takes direct colour, all sixteen as exact RGB. Without eight colours, or with
// NO_COLOR asked for, the game runs without colour.
void barvy_terminalu(Schopnosti &s, bool bez_barev, bool prime_barvy) {
    static constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    int barev = tigetnum(const_cast<char *>("colors"));
    std::string af = schopnost("setaf"), ab = schopnost("setab");
    s.barevny = !bez_barev && barev >= 8 && !af.empty() && !ab.empty();
    for (int c = 0; c < 16; ++c) {
        bool lze = s.barevny && (c < 8 || barev >= 16);
        int n = c < 8 ? ansi[c] : 8 + ansi[c - 8];
        s.popredi[c] = lze ? s_parametry("setaf", n) : "";
        s.pozadi[c] = lze ? s_parametry("setab", n) : "";
    }
    if (s.barevny && (prime_barvy || prime_barvy_terminalu()))
        s.popredi = barvy_prime(38), s.pozadi = barvy_prime(48);
    s.puvodni_barvy = s.barevny ? schopnost("op") : "";
    s.tucne = schopnost("bold");
    s.inverzni = schopnost("rev");
    if (s.inverzni.empty())
        s.inverzni = schopnost("smso");
    s.podtrzene = schopnost("smul");
}

// Typed characters of a multi-byte set, as code page 852 codes.
std::function<int(std::string_view)> prevod_vstupu(const std::string &sada) {
    iconv_t cd = iconv_open("UTF-8", sada.c_str());
    if (cd == zadny)
        return {};
    std::shared_ptr<void> drzi(cd, [](void *c) { iconv_close(static_cast<iconv_t>(c)); });
    return [drzi](std::string_view bajty) -> int {
        auto cd = static_cast<iconv_t>(drzi.get());
        std::string vstup(bajty);
        char ven[16];
        char *z = vstup.data(), *kam = ven;
        std::size_t zbyva = vstup.size(), misto = sizeof ven;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &z, &zbyva, &kam, &misto) == static_cast<std::size_t>(-1))
            return errno == EINVAL ? DekoderKlaves::neuplny : DekoderKlaves::chybny;
        int kod = kod_852(std::string_view(ven, kam - ven));
        return kod >= 0 ? kod : DekoderKlaves::mimo_sadu;
    };
}

// A message naming the terminal: its one "%s" is TERM, however long.
std::string s_terminalem(const char *zprava, const char *term) {
    std::string_view z = zprava;
    const std::size_t i = z.find("%s");
    if (i == std::string_view::npos)
        return std::string(z);
    return std::string(z.substr(0, i)) + term + std::string(z.substr(i + 2));
}

} // namespace

std::optional<PopisTerminalu> popis_terminalu(const char *term, std::string_view pozadovana_sada,
                                              std::string &chyba, bool bez_barev,
                                              bool prime_barvy) {
    if (term == nullptr || *term == '\0') {
        chyba = preloz("vystup chyba:160",
                       "vorak: proměnná TERM není nastavená, hra neví, jaký má terminál.\n");
        return std::nullopt;
    }
    int stav = 0;
    if (setupterm(term, STDOUT_FILENO, &stav) != 0) {
        chyba = s_terminalem(preloz("vystup chyba:160", "vorak: terminál TERM=%s není v databázi "
                                                        "terminfo; hra ho neumí ovládat.\n"),
                             term);
        return std::nullopt;
    }
    std::string sada = jmeno_sady(pozadovana_sada);
    // The renderer moves the cursor by the ANSI sequences, which an addressable terminal of
    // today takes; one that does not (a VT52, an ADM-3A) would show a mess.
    std::string cup = s_parametry("cup", 4, 9);
    PopisTerminalu p;
    Schopnosti &s = p.vykreslovani;
    s.skryj_kurzor = schopnost("civis");
    s.ukaz_kurzor = schopnost("cnorm");
    if (s.skryj_kurzor.empty() || s.ukaz_kurzor.empty())
        s.skryj_kurzor.clear(), s.ukaz_kurzor.clear(); // hiding what cannot be shown again
    std::string vyrazny = schopnost("cvvis"), konec_tvaru = schopnost("Se");
    s.kurzor_plny = s_parametry("Ss", 2);
    s.kurzor_normalni = s_parametry("Ss", 4);
    if (s.kurzor_plny.empty() && !vyrazny.empty() && !s.ukaz_kurzor.empty())
        s.kurzor_plny = vyrazny, s.kurzor_normalni = s.ukaz_kurzor; // the Linux console's way
    std::string alternativni = schopnost("smcup"), zpet = schopnost("rmcup");
    if (alternativni.empty() || zpet.empty())
        alternativni.clear(), zpet = schopnost("clear");
    s.smaz = schopnost("clear");
    if (s.smaz.empty())
        s.smaz = "\x1b[H\x1b[2J"; // what every terminal that moves its cursor so takes
    s.bez_atributu = schopnost("sgr0");
    barvy_terminalu(s, bez_barev, prime_barvy);
    // Erasing and repeating, in the forms the renderer writes itself.
    s.smaz_do_konce = schopnost("el");
    s.smaz_znaky = s_parametry("ech", 5) == "\x1b[5X" && s_parametry("ech", 37) == "\x1b[37X";
    s.opakuj = s_parametry("rep", 'x', 5) == "x\x1b[4b" && s_parametry("rep", 'x', 37) == "x\x1b[36b";
    s.maze_v_pozadi = tigetflag(const_cast<char *>("bce")) > 0;
    s.znaky = znaky_sady(sada);
    s.cary_zapni = schopnost("smacs");
    s.cary_vypni = schopnost("rmacs");
    bool cary = cary_terminalu(s, sada, schopnost("acsc"));
    if (!cary)
        s.cary_zapni.clear(), s.cary_vypni.clear();
    p.vstup = alternativni + (cary ? schopnost("enacs") : "");
    p.obnova =
        s.bez_atributu + (s.kurzor_plny.empty() ? "" : konec_tvaru) + s.ukaz_kurzor + zpet;
    if (cary && s.bez_atributu.find(s.cary_vypni) == std::string::npos)
        p.obnova = s.cary_vypni + p.obnova;
    del_curterm(cur_term);

    if (cup.empty()) {
        chyba = s_terminalem(preloz("vystup chyba:160",
                                    "vorak: terminál TERM=%s neumí přesunout kurzor; hra potřebuje "
                                    "celoobrazovkový terminál (například xterm nebo linux).\n"),
                             term);
        return std::nullopt;
    }
    if (cup != "\x1b[5;10H") {
        chyba = s_terminalem(preloz("vystup chyba:160", "vorak: terminál TERM=%s nepřesouvá "
                                                        "kurzor posloupnostmi ANSI, kterým hra "
                                                        "rozumí.\n"),
                             term);
        return std::nullopt;
    }

    p.utf8 = je_utf8(sada);
    p.znaky_vstupu.fill(-1);
    if (!p.utf8 && vicebajtova(sada)) {
        p.prevod_vstupu = prevod_vstupu(sada);
    } else if (!p.utf8) {
        iconv_t cd = iconv_open("UTF-8", sada.c_str());
        std::string utf8;
        for (int b = 128; b < 256 && cd != zadny; ++b)
            if (bajt_sady(cd, b, utf8) == 0)
                p.znaky_vstupu[b - 128] = kod_852(utf8);
        if (cd != zadny)
            iconv_close(cd);
    }
    return p;
}

// A locale that is asked for but not installed (cs_CZ.UTF-8 in a bare container) still
// names its character set after the dot; the terminal most likely uses that one.
std::string sada_prostredi() {
    std::string byl = std::setlocale(LC_CTYPE, nullptr);
    std::string sada = "ANSI_X3.4-1968";
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        sada = nl_langinfo(CODESET);
    } else {
        const char *jmeno = nullptr;
        for (const char *promenna : {"LC_ALL", "LC_CTYPE", "LANG"})
            if (const char *h = std::getenv(promenna); h != nullptr && *h != '\0' && !jmeno)
                jmeno = h;
        std::string_view l = jmeno ? jmeno : "";
        if (auto tecka = l.find('.'); tecka != l.npos)
            sada = l.substr(tecka + 1, l.find('@', tecka) - tecka - 1);
    }
    std::setlocale(LC_CTYPE, byl.c_str());
    return sada;
}

// The common convention: NO_COLOR set to anything but nothing asks for no colours.
bool bez_barev_prostredi() {
    const char *h = std::getenv("NO_COLOR");
    return h != nullptr && *h != '\0';
}

// The convention of terminals that take direct colour: COLORTERM=truecolor (or 24bit).
bool prime_barvy_prostredi() {
    const char *h = std::getenv("COLORTERM");
    return h != nullptr && (std::string_view(h) == "truecolor" || std::string_view(h) == "24bit");
}

// Read once: main's check and the terminal then share one reading of the database.
std::optional<PopisTerminalu> popis_tohoto_terminalu(std::string &chyba) {
    static std::string jeho_chyba;
    static const std::optional<PopisTerminalu> popis =
        popis_terminalu(std::getenv("TERM"), sada_prostredi(), jeho_chyba, bez_barev_prostredi(),
                        prime_barvy_prostredi());
    chyba = jeho_chyba;
    return popis;
}

std::string text_prostredi(std::string_view utf8) {
    std::string sada = jmeno_sady(sada_prostredi());
    if (je_utf8(sada))
        return std::string(utf8);
    iconv_t cd = iconv_open(sada.c_str(), "UTF-8");
    std::string ven;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t od = i;
        char32_t c = cp852::dekoduj_utf8(utf8, i);
        std::string znak(utf8.substr(od, i - od));
        char bajty[16];
        char *z = znak.data(), *kam = bajty;
        std::size_t zbyva = znak.size(), misto = sizeof bajty;
        if (cd != zadny) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &z, &zbyva, &kam, &misto) != static_cast<std::size_t>(-1) &&
                iconv(cd, nullptr, nullptr, &kam, &misto) != static_cast<std::size_t>(-1)) {
                ven.append(bajty, kam);
                continue;
            }
        }
        int kod = c == 0xFFFFFFFF ? -1 : cp852::z_unicode(c);
        if (c < 128)
            ven += static_cast<char>(c);
        else if (kod >= 0)
            ven += nahrada(kod);
        else if (c == U'„' || c == U'“' || c == U'”')
            ven += '"';
        else
            ven += '?';
    }
    if (cd != zadny)
        iconv_close(cd);
    return ven;
}

bool terminal_vyhovuje() {
    std::string chyba;
    if (popis_tohoto_terminalu(chyba))
        return true;
    std::fputs(text_prostredi(chyba).c_str(), stderr); // in the terminal's character set
    return false;
}
