#include "okna.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "barvy.h"
#include "mesta.h"
#include "obrazovka.h"
#include "preklad.h"
#include "stav.h"

namespace {

void napis(int x, int y, const char *format, i32 hodnota) {
    char s[40];
    std::snprintf(s, sizeof s, format, static_cast<long>(hodnota));
    gotoxy(x, y);
    tiskni(s);
}

} // namespace

void init_hlavni_okno() {
    window(3, 7, 47, 22);
}

MistoPole misto_pole(const char *vyzva, int radek) {
    const char *zavorka = std::strchr(vyzva, '[');
    const int i = zavorka ? static_cast<int>(zavorka - vyzva) + 1 : 0;
    constexpr int sloupcu = sirka_okna - 1, levy = 3, horni = 7;
    return {levy + i % sloupcu, horni + radek - 1 + i / sloupcu};
}

void init_okno_souhlasu() {
    window(3, 7, 47, 23);
}

void init_okno_panelu() {
    window(51, 7, 78, 22);
}

void aktualni_stav() {
    static const char *const podtrzeni = "____________________________";
    init_okno_panelu();
    clrscr();
    // Each label's context says the columns it has before its value.
    static const struct {
        int x, y;
        const char *kontext, *text;
    } popisky[] = {
        {1, 1, nullptr, podtrzeni},
        {1, 2, "panel:10", k_prekladu("panel:10", "Hotovost:")},
        {1, 3, "panel:15", k_prekladu("panel:15", "Konto v bance:")},
        {1, 4, "panel:17", k_prekladu("panel:17", "Dluh lichvářovi:"_k)},
        {1, 5, "panel:7", k_prekladu("panel:7", "Město:"_k)},
        {1, 6, "panel:13", k_prekladu("panel:13", "Počet plaveb:"_k)},
        {1, 7, "panel:13", k_prekladu("panel:13", "Datum:")},
        {1, 8, nullptr, podtrzeni},
        {1, 9, "panel:10", k_prekladu("panel:10", "Konzervy:")},
        {17, 9, "panel:8", k_prekladu("panel:8", "Zbraně:"_k)},
        {1, 10, "panel:10", k_prekladu("panel:10", "Porcelán:"_k)},
        {17, 10, "panel:8", k_prekladu("panel:8", "Vodka:")},
        {1, 11, "panel:10", k_prekladu("panel:10", "Hedvábí:"_k)},
        {17, 11, "panel:8", k_prekladu("panel:8", "Kaviár:"_k)},
        {1, 12, "panel:10", k_prekladu("panel:10", "Opium:")},
        {17, 12, "panel:8", k_prekladu("panel:8", "Kokain:")},
        {1, 13, "panel:10", k_prekladu("panel:10", "Kapacita:")},
        {17, 13, "panel:8", k_prekladu("panel:8", "Loď:"_k)},
        {1, 14, nullptr, podtrzeni},
    };
    for (const auto &p : popisky)
        textxy(p.x, p.y, p.kontext ? preloz(p.kontext, p.text) : p.text);
}

void usad_mesto() {
    if (tok.poprve == 1 && tok.load == 0)
        std::strcpy(hra.mesto, "Honkong");
    else if (tok.zadna_zmena == 1)
        std::memcpy(hra.mesto, hra.mesto1, sizeof hra.mesto);
    tok.poprve = 0;
}

void kresli_hodnoty() {
    init_okno_panelu();
    gotoxy(1, 16);
    const char *obtiznost = preloz("panel:11", "Obtížnost:"_k);
    tiskni(obtiznost);
    // A label as wide as its field ("Difficulty:") still has a blank before the word.
    gotoxy(std::max(12, static_cast<int>(std::strlen(obtiznost)) + 2), 16);
    if (const Obtiznost *o = radek_obtiznosti(hra.obtiznost)) {
        tiskni(preloz("obtiznost:7", o->slovo));
        tiskni(" ");
    }
    char s[48];
    std::snprintf(s, sizeof s, preloz("panel:9", "Pop: %-4d"), hra.popularita);
    gotoxy(20, 16);
    tiskni(s);
    gotoxy(1, 15);
    tiskni(preloz("panel:6", "Jméno:"_k));
    gotoxy(7, 15);
    tiskni(hra.jmeno);
    napis(11, 2, "%17ld$", hra.hotovost());
    napis(16, 3, "%12ld$", hra.konto());
    napis(18, 4, "%10ld$", hra.dluh());
    std::snprintf(s, sizeof s, "%21s", hra.mesto);
    gotoxy(8, 5);
    tiskni(s);
    napis(14, 6, "%15ld", omez(std::int64_t{hra.pocet_plaveb} - 1));
    std::snprintf(s, sizeof s, preloz("panel:15", "  %8s %4d"), preloz("mesic:9", hra.mesic),
                  hra.rok);
    gotoxy(14, 7);
    tiskni(s);
    for (int r = 0; r < 5; ++r) {
        napis(11, 9 + r, "%4ld", hra.zbozi(konzervy + r));
        napis(25, 9 + r, "%4ld", hra.zbozi(zbrane + r));
    }
}

void tisk_aktualni_stav() {
    usad_mesto();
    vypocti_mesic();
    kresli_hodnoty();
}

void oznam(const char *zprava) {
    hlaska(zprava, barvy::hlaska);
    cekej_na_klavesu(my.b_poz, my.b_tex);
    smaz_znak(1, 24, my.smaz_text);
}
