#include "mesta.h"

#include <cstring>

#include "otisk.h"
#include "preklad.h"
#include "soubory.h"
#include "stav.h"

int nacti_mesta(std::string_view obsah, char (*nazvy)[20]) {
    char precteno[20][20];
    int radek = 0;
    std::size_t i = 0;
    while (radek < 20) {
        while (i < obsah.size() && bila(obsah[i]))
            ++i;
        if (i >= obsah.size())
            break;
        std::size_t od = i, n = 0;
        char *cil = precteno[radek];
        for (; i < obsah.size() && !bila(obsah[i]); ++i)
            if (n < 19)
                cil[n++] = obsah[i]; // a longer word is cut to what a row holds
        cil[n] = 0;
        if (!tisknutelny(obsah.substr(od, i - od)))
            return -1;
        ++radek;
    }
    std::memcpy(nazvy, precteno, sizeof precteno[0] * static_cast<std::size_t>(radek));
    return radek;
}

namespace {
// Only a list missing here is looked for beside the program; one that is here but cannot be
// read (a directory, a FIFO, no permission) is reported as it is.
Precteno precti_mesta(std::string &obsah) {
    Precteno p = precti_soubor("mesta.dat", obsah, 1u << 20);
    if (p != Precteno::chybi || adresar_programu.empty())
        return p;
    return precti_soubor((adresar_programu + "/mesta.dat").c_str(), obsah, 1u << 20);
}
} // namespace

NacteniMest nacti_seznam_mest(Hra &hra) {
    std::string obsah;
    NacteniMest n{precti_mesta(obsah), false};
    // A list that could not be read gives no name of it.
    if (precteno_cele(n.precteno)) {
        n.poskozeny = nacti_mesta(obsah, hra.nazvy_mest) < 0;
        n.otisk = otisk_bajtu(obsah);
    }
    // The menu rows live in the game state, ready from the start.
    return n;
}

Datum datum(int pocet_plaveb) {
    // The month names of the status panel's date.
    static const char *const mesice[12] = {
        k_prekladu("mesic:9", "Leden"_k),    k_prekladu("mesic:9", "Únor"_k),
        k_prekladu("mesic:9", "Březen"_k),   k_prekladu("mesic:9", "Duben"_k),
        k_prekladu("mesic:9", "Květen"_k),   k_prekladu("mesic:9", "Červen"_k),
        k_prekladu("mesic:9", "Červenec"_k), k_prekladu("mesic:9", "Srpen"_k),
        k_prekladu("mesic:9", "Září"_k),     k_prekladu("mesic:9", "Říjen"_k),
        k_prekladu("mesic:9", "Listopad"_k), k_prekladu("mesic:9", "Prosinec"_k),
    };
    int m = pocet_plaveb;
    Datum d{nullptr, prvni_rok};
    if (m > 12) { // the same as taking 12 away while m > 12
        int roky = (m - 1) / 12;
        m -= 12 * roky;
        d.rok += roky;
    }
    if (m >= 1 && m <= 12)
        d.mesic = mesice[m - 1];
    return d;
}

void vypocti_mesic(Hra &hra) {
    const Datum d = datum(hra.pocet_plaveb);
    hra.rok = d.rok;
    if (d.mesic)
        std::strcpy(hra.mesic, d.mesic);
}

namespace {
void mesto_ze_seznamu(Hra &hra) {
    int radek = hra.pet_mest[hra.aktualni_mesto];
    if (radek < 0 || radek >= 25)
        radek = 0;
    std::memcpy(hra.mesto, hra.nazvy_mest[radek], sizeof hra.nazvy_mest[radek]);
}
} // namespace

void urci_mesto(Hra &hra, Prichod jak, bool nahrana) {
    switch (jak) {
    case Prichod::nova_hra:
    case Prichod::denni_hra:
        std::strcpy(hra.mesto, "Honkong");
        break;
    case Prichod::po_plavbe:
        if (!nahrana || hra.hotovost() != pocatecni_hotovost)
            mesto_ze_seznamu(hra);
        break;
    case Prichod::beze_zmeny:
    case Prichod::po_popularite:
        std::memcpy(hra.mesto, hra.mesto1, sizeof hra.mesto);
        break;
    case Prichod::po_nahrani:
        break;
    }
}

void zapamatuj_mesto(Hra &hra) { std::memcpy(hra.mesto1, hra.mesto, sizeof hra.mesto1); }
