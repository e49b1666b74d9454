#include "hlaseni.h"

#include <cstdio>

#include "MY.h"
#include "preklad.h"

namespace {

const char *const neotevrit = k_prekladu("soubor:80", "\nSoubor %s nešel otevřít!"_k);
const char *const neuzavrit = k_prekladu("soubor:80", "\nSoubor %s nešel uzavřít!"_k);
const char *const neprecist = k_prekladu("soubor:80", "\nSoubor %s nešel přečíst!"_k);
const char *const poskozeny = k_prekladu("soubor:80", "\nSoubor %s je poškozený!"_k);
const char *const odlozeny =
    k_prekladu("soubor:80", "\nSoubor %s byl neplatný, odložen jako %s!"_k);

void zprava(const char *format, const char *soubor) {
    char s[80];
    std::snprintf(s, sizeof s, preloz("soubor:80", format), soubor);
    tiskni(s);
}

} // namespace

void ohlas_cteni(Precteno p, const char *soubor, bool hlasit_chybejici) {
    if (p == Precteno::neotevren || (p == Precteno::chybi && hlasit_chybejici))
        zprava(neotevrit, soubor);
    else if (p == Precteno::necteno)
        zprava(neprecist, soubor);
    else if (p == Precteno::neuzavren)
        zprava(neuzavrit, soubor);
}

bool ohlas_zapis(Zapis z, const char *soubor) {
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

void ohlas_poskozeny(const char *soubor) {
    zprava(poskozeny, soubor);
}

void ohlas_odlozeny(const char *soubor, const char *odlozen) {
    char s[100];
    std::snprintf(s, sizeof s, preloz("soubor:80", odlozeny), soubor, odlozen);
    tiskni(s);
}

bool ohlas_zamek(const Zamek &z) {
    return ohlas_zamek(z.stav());
}

bool ohlas_zamek(Zamek::Stav s) {
    if (s == Zamek::neotevren || s == Zamek::jen_cteni)
        zprava(neotevrit, Zamek::soubor);
    else if (s == Zamek::obsazen)
        tiskni(preloz("soubor:80", "\nSoubory hry právě používá jiná hra!"_k));
    return s == Zamek::ziskan;
}

void init_menu() {
    // The town list's messages have always named it two ways.
    const char *const s_hackem = preloz("soubor:9", "města.dat"_k), *const bez_hacku = "mesta.dat";
    NacteniMest n = nacti_seznam_mest();
    if (n.precteno == Precteno::chybi || n.precteno == Precteno::neotevren) {
        zprava(neotevrit, s_hackem);
        return;
    }
    if (n.poskozeny)
        zprava(poskozeny, s_hackem);
    ohlas_cteni(n.precteno, bez_hacku);
}
