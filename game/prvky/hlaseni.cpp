/*
 * Puts the outcomes of file reads, writes and locking into words at the cursor. The functions here
 * choose a format by the outcome and mostly hand it to zprava, which translates it, puts in the
 * file name and prints it. init_menu loads the town list into the game and reports through the
 * same functions.
 */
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

// format must hold exactly one %s. The finished message is cut to 79 characters, so a long file
// name cannot overrun s.
void zprava(Relace &r, const char *format, const char *soubor) {
    char s[80];
    std::snprintf(s, sizeof s, r.preloz("soubor:80", format), soubor);
    r.tiskni(s);
}

} // namespace

// A missing file with hlasit_chybejici false matches no branch and prints nothing.
void ohlas_cteni(Relace &r, Precteno p, const char *soubor, bool hlasit_chybejici) {
    if (p == Precteno::neotevren || (p == Precteno::chybi && hlasit_chybejici))
        zprava(r, neotevrit, soubor);
    else if (p == Precteno::necteno)
        zprava(r, neprecist, soubor);
    else if (p == Precteno::neuzavren)
        zprava(r, neuzavrit, soubor);
}

bool ohlas_zapis(Relace &r, Zapis z, const char *soubor) {
    switch (z) {
    case Zapis::ok:
        return true;
    case Zapis::neotevren:
        zprava(r, neotevrit, soubor);
        return false;
    case Zapis::nezapsan:
    case Zapis::neulozen:
        break;
    }
    zprava(r, neuzavrit, soubor);
    return false;
}

void ohlas_poskozeny(Relace &r, const char *soubor) {
    zprava(r, poskozeny, soubor);
}

void ohlas_odlozeny(Relace &r, const char *soubor, const char *odlozen) {
    char s[100];
    std::snprintf(s, sizeof s, r.preloz("soubor:80", odlozeny), soubor, odlozen);
    r.tiskni(s);
}

bool ohlas_zamek(Relace &r, const Zamek &z) {
    return ohlas_zamek(r, z.stav());
}

bool ohlas_zamek(Relace &r, Zamek::Stav s) {
    if (s == Zamek::neotevren || s == Zamek::jen_cteni)
        zprava(r, neotevrit, Zamek::soubor);
    else if (s == Zamek::obsazen)
        r.tiskni(r.preloz("soubor:80", "\nSoubory hry právě používá jiná hra!"_k));
    // Only ziskan counts as success; a state without a message above still gives false.
    return s == Zamek::ziskan;
}

void init_menu(Relace &r) {
    // The town list's messages have always named it two ways.
    const char *const s_hackem = r.preloz("soubor:9", "města.dat"_k), *const bez_hacku = "mesta.dat";
    NacteniMest n = nacti_seznam_mest(r.hra);
    // Stored before the early return, so the digest is set even when the list could not be opened.
    r.otisk_mest = n.otisk;
    if (n.precteno == Precteno::chybi || n.precteno == Precteno::neotevren) {
        zprava(r, neotevrit, s_hackem);
        return;
    }
    if (n.poskozeny)
        zprava(r, poskozeny, s_hackem);
    // chybi and neotevren have returned above, so this can only report a failed read or close,
    // possibly after the damage message.
    ohlas_cteni(r, n.precteno, bez_hacku);
}
