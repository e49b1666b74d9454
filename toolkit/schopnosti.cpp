#include "schopnosti.h"

#include <iconv.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cp852.h"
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

bool je_utf8(std::string_view sada) {
    std::string s;
    for (char c : sada)
        if (c != '-' && c != '_')
            s += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s == "UTF8";
}

// One character through iconv; the byte it becomes in the set, or -1 when the set lacks it
// or needs more than one byte (a cell is one column and one byte).
int jeden_bajt(iconv_t cd, const std::string &utf8) {
    if (cd == reinterpret_cast<iconv_t>(-1))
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

std::array<std::string, 256> znaky_sady(std::string_view sada) {
    if (je_utf8(sada))
        return znaky_utf8();
    std::array<std::string, 256> t;
    iconv_t cd = iconv_open(std::string(sada).c_str(), "UTF-8");
    for (int b = 0; b < 256; ++b) {
        int v = b == 0 ? ' ' : jeden_bajt(cd, znaky_utf8()[b]);
        t[b] = std::string(1, v >= 0 ? static_cast<char>(v) : nahrada(b));
    }
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(cd);
    return t;
}

namespace {
// A message naming the terminal: its one "%s" is TERM, however long.
std::string s_terminalem(const char *zprava, const char *term) {
    std::string_view z = zprava;
    const std::size_t i = z.find("%s");
    if (i == std::string_view::npos)
        return std::string(z);
    return std::string(z.substr(0, i)) + term + std::string(z.substr(i + 2));
}
} // namespace

std::optional<PopisTerminalu> popis_terminalu(const char *term, std::string_view sada,
                                              std::string &chyba) {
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
    p.vstup = alternativni;
    p.obnova =
        schopnost("sgr0") + (s.kurzor_plny.empty() ? "" : konec_tvaru) + s.ukaz_kurzor + zpet;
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

    s.znaky = znaky_sady(sada);
    p.utf8 = je_utf8(sada);
    p.znaky_vstupu.fill(-1);
    if (!p.utf8) {
        iconv_t cd = iconv_open("UTF-8", std::string(sada).c_str());
        for (int b = 128; b < 256 && cd != reinterpret_cast<iconv_t>(-1); ++b) {
            char z = static_cast<char>(b), ven[8];
            char *vstup = &z, *kam = ven;
            std::size_t zbyva = 1, misto = sizeof ven;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &vstup, &zbyva, &kam, &misto) == static_cast<std::size_t>(-1))
                continue;
            std::size_t i = 0;
            char32_t u = cp852::dekoduj_utf8(std::string_view(ven, kam - ven), i);
            int kod = u == 0xFFFFFFFF ? -1 : cp852::z_unicode(u);
            p.znaky_vstupu[b - 128] = kod >= 128 ? kod : -1;
        }
        if (cd != reinterpret_cast<iconv_t>(-1))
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

// Read once: main's check and the terminal then share one reading of the database.
std::optional<PopisTerminalu> popis_tohoto_terminalu(std::string &chyba) {
    static std::string jeho_chyba;
    static const std::optional<PopisTerminalu> popis =
        popis_terminalu(std::getenv("TERM"), sada_prostredi(), jeho_chyba);
    chyba = jeho_chyba;
    return popis;
}

bool terminal_vyhovuje() {
    std::string chyba;
    if (popis_tohoto_terminalu(chyba))
        return true;
    // The message in the terminal's own character set, like everything it shows.
    auto znaky = znaky_sady(sada_prostredi());
    std::string ven;
    for (char c : cp852::z_utf8(chyba))
        ven += c == '\n' ? std::string("\n") : znaky[static_cast<unsigned char>(c)];
    std::fputs(ven.c_str(), stderr);
    return false;
}
