// The read-only screens of the main menu: tips, legend and about.
#include "napoveda.h"

#include "barvy.h"
#include "okna.h"

namespace {

// A view of one page: it owns nothing, and both pointers must outlive it. The line arrays below
// are static, so a temporary Stranka is enough for a call.
struct Stranka {
    const char *titul;
    const char *const *radky; // from row 3 on, one after another
    int pocet;
};

// Fourteen lines fill rows 3 to 16. The last sentence runs on into the first line of tipy2, so the
// two arrays must be shown in this order.
const char *const tipy1[] = {
    "Na začátku máš 5000$,je to docela málo peněz,"_k,
    "protože za plavbu jsou dost velké náklady."_k,
    "Platí se za každou bednu i za prázdnou, tzn.,"_k,
    "že je nevýhodné vozit s sebou prázdné bedny,"_k,
    "raději je prodejte. Dále se platí za každou"_k,
    "loď, je to stálá platba, pokud možno,"_k,
    "nenechávejte si  zbytečně lodě, pokud je"_k,
    "nepotřebujete. Na každou loď se vejde 100"_k,
    "prázdných beden. Popularita je dost důležitá,"_k,
    "pokud ji máte nízkou, tak je vyšší"_k,
    "pravděpodobnost, že nebudete moci prodat"_k,
    "zboží. Do banky si peníze ukládejte, jsou z"_k,
    "toho úroky pro Vás, naopak od lichváře si"_k,
    "raději moc nepůjčujte, má velké úroky."_k,
};

const char *const tipy2[] = {
    "Ty se odečítají a dluh roste. Z každého"_k,
    "prodaného zboží musíš odvádět daň z přidané"_k,
    "hodnoty, jsi totiž plátce DPH. Také městská"_k,
    "daň z aktiv není malá, takže autor"_k,
    "Vám přeje hodně štestí."_k,
};

// Ends with a colon that introduces the list of goods opening legenda2; a line added here moves
// down everything below it by one row.
const char *const legenda1[] = {
    "Jsi čínský obchodník a pracuješ pro"_k,
    "evropského boháče. Evropský obchodník Ti"_k,
    "zajistil cestu do Asie a dal ti 5000 $. Tvůj"_k,
    "úkol je prostý. Musíš vydělávat  peníze, aby"_k,
    "ses mohl vykoupit ze služeb evropského"_k,
    "boháče. Můžeš cestovat svou lodí a ve městech"_k,
    "můžeš buď nakupovat nebo prodávat ZBOŽÍ"_k,
    "V každém městě můžeš navštívit lichváře a od"_k,
    "něj si můžeě půjčovat peníze nebo mu je"_k,
    "vracet.Také mužeš uložit své úspory do banky"_k,
    "na konto, z kterého Ti pak plynou úroky. Při"_k,
    "plavbě z jednoho města do druhého Tě můžou"_k,
    "přepadnout PIRÁTI nebo BOUŘKA. Ve městech"_k,
    "můžeš nakoupit za různé ceny toto zboží:"_k,
};

const char *const legenda2[] = {
    "Konzervy, Zbraně, Porcelán, Vodka, Hedvábí,"_k,
    "Kaviár, Opium a Kokain.: Mužeš si také koupit"_k,
    "prázdné bedny, které Ti zvýší kapacitu. Nebo"_k,
    "si mužeš koupit  Loď, na každou loď se vejde"_k,
    "100 prázdných beden. Když Tě přepadnou"_k,
    "piráti a máš dost zbraní, ubráníš se"_k,
    "a okradeš piráty. Bouře Ti buď zničí loď"_k,
    "nebo musíš vyhodit polovinu nákladu."_k,
    "Při plavbě můžeš najít buď ztroskotanou loď"_k,
    "nebo můžeš objevit trosečníka, mají poklady."_k,
    "Autor programu Ti přeje HODNĚ ŠTĚSTÍ!"_k,
};

const char *const info[] = {
    "Program: Textova hra VORAK",
    "Verze: 1.0",
    "Zkompilováno: Pentium II pro systém Windows"_k,
    "Autor: projekt Vorak"_k,
    "Kontakt: viz README projektu Vorak"_k,
    "Copyright (c) 2026 projekt Vorak"_k,
};

// N is deduced from the array itself, so pocet follows when a line is added or removed. A plain
// pointer does not compile here, which rules out a wrong count.
template <int N> constexpr Stranka stranka(const char *titul, const char *const (&radky)[N]) {
    return {titul, radky, N};
}

void kresli(const Stranka &s) {
    // The window is set up and cleared before each page. Without the clearing, the five lines of
    // tipy2 would leave rows 8 to 16 of tipy1 on the screen.
    init_hlavni_okno();
    clrscr();
    barva_centr_text(sirka_okna, 1, s.titul, barvy::okno);
    for (int r = 0; r < s.pocet; ++r)
        barva_textxy(1, 3 + r, s.radky[r], barvy::okno);
}

// Two pages: the key that turns the first page is read and dropped, the key that leaves the
// second stays for the main menu.
Obrazovka dve_stranky(const Stranka &prvni, const char *vyzva1, const Stranka &druha,
                      const char *vyzva2) {
    kresli(prvni);
    hlaska(vyzva1, barvy::hlaska);
    // Only waits; the key itself is taken by getch below, once the second page is drawn. Left in
    // the queue, it would answer the second prompt at once and the page would flash by.
    cekej_na_klavesu(my.b_poz, my.b_tex);
    kresli(druha);
    getch();
    oznam(vyzva2);
    return Obrazovka::hlavni_menu;
}

} // namespace

Obrazovka jak_hrat_hru() {
    // Both temporary pages live until the whole call returns, so passing them by reference is
    // enough.
    return dve_stranky(stranka("TIPY A TRIKY:", tipy1),
                       "Jakmile si přečteš první část infa, zmáčkni klávesu SPACE! "_k,
                       stranka("TIPY A TRIKY:", tipy2),
                       "Jakmile si prečteš druhou část infa, zmáčkni klávesu SPACE! "_k);
}

Obrazovka legenda() {
    return dve_stranky(stranka("LEGENDA:", legenda1),
                       "Jakmile si přečteš první část legendy, zmáčkni klávesu SPACE! "_k,
                       stranka("LEGENDA:", legenda2),
                       "Jakmile si přečteš druhou část legendy, zmáčkni klávesu SPACE! "_k);
}

Obrazovka info_o_hre() {
    kresli(stranka("INFORMACE O HRE:", info));
    // As on a second page, the closing key is not read here and goes on to the main menu.
    oznam("Jakmile si prečteš info, zmáčkni klávesu SPACE! "_k);
    return Obrazovka::hlavni_menu;
}
