// The read-only screens of the main menu: tips, legend and about.
#include "napoveda.h"

#include "barvy.h"
#include "okna.h"
#include "preklad.h"

namespace {

// One page of text. It borrows the title and the table of lines instead of copying them, so both
// must outlive it; the tables below are static, which lets a Stranka be passed as a temporary.
struct Stranka {
    const char *titul;
    const char *const *radky; // from row 3 on, one after another
    int pocet;
};

// The entries stay in the source language; kresli looks each one up under the context
// "napoveda:45", so a context changed here must be changed there too. The fourteen lines fill rows
// 3 to 16.
const char *const tipy1[] = {
    k_prekladu("napoveda:45", "Na začátku máš 5000$,je to docela málo peněz,"_k),
    k_prekladu("napoveda:45", "protože za plavbu jsou dost velké náklady."_k),
    k_prekladu("napoveda:45", "Platí se za každou bednu i za prázdnou, tzn.,"_k),
    k_prekladu("napoveda:45", "že je nevýhodné vozit s sebou prázdné bedny,"_k),
    k_prekladu("napoveda:45", "raději je prodejte. Dále se platí za každou"_k),
    k_prekladu("napoveda:45", "loď, je to stálá platba, pokud možno,"_k),
    k_prekladu("napoveda:45", "nenechávejte si  zbytečně lodě, pokud je"_k),
    k_prekladu("napoveda:45", "nepotřebujete. Na každou loď se vejde 100"_k),
    k_prekladu("napoveda:45", "prázdných beden. Popularita je dost důležitá,"_k),
    k_prekladu("napoveda:45", "pokud ji máte nízkou, tak je vyšší"_k),
    k_prekladu("napoveda:45", "pravděpodobnost, že nebudete moci prodat"_k),
    k_prekladu("napoveda:45", "zboží. Do banky si peníze ukládejte, jsou z"_k),
    k_prekladu("napoveda:45", "toho úroky pro Vás, naopak od lichváře si"_k),
    k_prekladu("napoveda:45", "raději moc nepůjčujte, má velké úroky."_k),
};

// The first sentence refers back to the interest named at the end of tipy1, so the two tables must
// be shown in this order.
const char *const tipy2[] = {
    k_prekladu("napoveda:45", "Ty se odečítají a dluh roste. Z každého"_k),
    k_prekladu("napoveda:45", "prodaného zboží musíš odvádět daň z přidané"_k),
    k_prekladu("napoveda:45", "hodnoty, jsi totiž plátce DPH. Také městská"_k),
    k_prekladu("napoveda:45", "daň z aktiv není malá, takže autor"_k),
    k_prekladu("napoveda:45", "Vám přeje hodně štestí."_k),
};

// The last line ends in a colon and its list opens legenda2; a line added or moved here shifts
// where the text breaks between the pages.
const char *const legenda1[] = {
    k_prekladu("napoveda:45", "Jsi čínský obchodník a pracuješ pro"_k),
    k_prekladu("napoveda:45", "evropského boháče. Evropský obchodník Ti"_k),
    k_prekladu("napoveda:45", "zajistil cestu do Asie a dal ti 5000 $. Tvůj"_k),
    k_prekladu("napoveda:45", "úkol je prostý. Musíš vydělávat  peníze, aby"_k),
    k_prekladu("napoveda:45", "ses mohl vykoupit ze služeb evropského"_k),
    k_prekladu("napoveda:45", "boháče. Můžeš cestovat svou lodí a ve městech"_k),
    k_prekladu("napoveda:45", "můžeš buď nakupovat nebo prodávat ZBOŽÍ"_k),
    k_prekladu("napoveda:45", "V každém městě můžeš navštívit lichváře a od"_k),
    k_prekladu("napoveda:45", "něj si můžeě půjčovat peníze nebo mu je"_k),
    k_prekladu("napoveda:45", "vracet.Také mužeš uložit své úspory do banky"_k),
    k_prekladu("napoveda:45", "na konto, z kterého Ti pak plynou úroky. Při"_k),
    k_prekladu("napoveda:45", "plavbě z jednoho města do druhého Tě můžou"_k),
    k_prekladu("napoveda:45", "přepadnout PIRÁTI nebo BOUŘKA. Ve městech"_k),
    k_prekladu("napoveda:45", "můžeš nakoupit za různé ceny toto zboží:"_k),
};

// The rules told here, such as half the load lost in a storm, are coded in plavba.cpp, and a
// change there has to be repeated in this text.
const char *const legenda2[] = {
    k_prekladu("napoveda:45", "Konzervy, Zbraně, Porcelán, Vodka, Hedvábí,"_k),
    k_prekladu("napoveda:45", "Kaviár, Opium a Kokain.: Mužeš si také koupit"_k),
    k_prekladu("napoveda:45", "prázdné bedny, které Ti zvýší kapacitu. Nebo"_k),
    k_prekladu("napoveda:45", "si mužeš koupit  Loď, na každou loď se vejde"_k),
    k_prekladu("napoveda:45", "100 prázdných beden. Když Tě přepadnou"_k),
    k_prekladu("napoveda:45", "piráti a máš dost zbraní, ubráníš se"_k),
    k_prekladu("napoveda:45", "a okradeš piráty. Bouře Ti buď zničí loď"_k),
    k_prekladu("napoveda:45", "nebo musíš vyhodit polovinu nákladu."_k),
    k_prekladu("napoveda:45", "Při plavbě můžeš najít buď ztroskotanou loď"_k),
    k_prekladu("napoveda:45", "nebo můžeš objevit trosečníka, mají poklady."_k),
    k_prekladu("napoveda:45", "Autor programu Ti přeje HODNĚ ŠTĚSTÍ!"_k),
};

// A single page of six lines, rows 3 to 8, so info_o_hre needs no page turning.
const char *const info[] = {
    k_prekladu("napoveda:45", "Program: Textova hra VORAK"),
    k_prekladu("napoveda:45", "Verze: 1.0"),
    k_prekladu("napoveda:45", "Zkompilováno: Pentium II pro systém Windows"_k),
    k_prekladu("napoveda:45", "Autor: projekt Vorak"_k),
    k_prekladu("napoveda:45", "Kontakt: viz README projektu Vorak"_k),
    k_prekladu("napoveda:45", "Copyright (c) 2026 projekt Vorak"_k),
};

// Taking the table as a reference to an array lets N be deduced from it: tipy2 gives 5, and an
// added line is counted by itself. A plain pointer would lose the length.
template <int N> constexpr Stranka stranka(const char *titul, const char *const (&radky)[N]) {
    return {titul, radky, N};
}

// The window is cleared each time, so a short second page leaves nothing of a longer first one:
// legenda2 ends in row 13, legenda1 in row 16.
void kresli(Relace &r, const Stranka &s) {
    init_hlavni_okno(r);
    r.clrscr();
    r.barva_centr_text(sirka_okna, 1, r.preloz("okno:45", s.titul), barvy::okno);
    // Line i goes to row 3 + i. Nothing here scrolls or wraps, so a text that outgrows the window
    // has to be split into another page.
    for (int i = 0; i < s.pocet; ++i)
        r.barva_textxy(1, 3 + i, r.preloz("napoveda:45", s.radky[i]), barvy::okno);
}

// Two pages: the key that turns the first page is read and dropped, the key that leaves the
// second stays for the main menu.
Prechod dve_stranky(Relace &r, const Stranka &prvni, const char *vyzva1, const Stranka &druha,
                      const char *vyzva2) {
    // The page is drawn before its prompt, so the text is already there to read when the wait
    // begins.
    kresli(r, prvni);
    r.hlaska(vyzva1, barvy::hlaska);
    // This only waits; the key stays queued until getch takes it. Its code is not looked at, so
    // whatever key ends the wait turns the page.
    r.cekej_na_klavesu(r.my.b_poz, r.my.b_tex);
    kresli(r, druha);
    // Without this read the key that turned the first page would still be queued and would close
    // the second one at once.
    r.getch();
    oznam(r, vyzva2);
    return Obrazovka::hlavni_menu;
}

} // namespace

// Both prompts are translated here, before either page is drawn, while the titles and lines are
// translated in kresli as they are printed.
Prechod jak_hrat_hru(Relace &r) {
    return dve_stranky(r, 
        stranka(k_prekladu("okno:45", "TIPY A TRIKY:"), tipy1),
        r.preloz("hlaska:80", "Jakmile si přečteš první část infa, zmáčkni klávesu SPACE! "_k),
        stranka(k_prekladu("okno:45", "TIPY A TRIKY:"), tipy2),
        r.preloz("hlaska:80", "Jakmile si prečteš druhou část infa, zmáčkni klávesu SPACE! "_k));
}

Prechod legenda(Relace &r) {
    return dve_stranky(r, 
        stranka(k_prekladu("okno:45", "LEGENDA:"), legenda1),
        r.preloz("hlaska:80", "Jakmile si přečteš první část legendy, zmáčkni klávesu SPACE! "_k),
        stranka(k_prekladu("okno:45", "LEGENDA:"), legenda2),
        r.preloz("hlaska:80", "Jakmile si přečteš druhou část legendy, zmáčkni klávesu SPACE! "_k));
}

// With one page there is no key to drop in between: oznam waits, and its key is left for the main
// menu as after a second page.
Prechod info_o_hre(Relace &r) {
    kresli(r, stranka(k_prekladu("okno:45", "INFORMACE O HRE:"), info));
    oznam(r, r.preloz("hlaska:80", "Jakmile si prečteš info, zmáčkni klávesu SPACE! "_k));
    return Obrazovka::hlavni_menu;
}
