/*
 * Selects the fixed windows of the screen and draws the status panel and the message line.
 * aktualni_stav clears the panel and writes its labels; kresli_hodnoty then writes the values into
 * fixed fields beside them, as often as they change. Both select the panel and leave it selected,
 * so a caller must select its own window again before it draws there.
 */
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

void napis(Relace &r, int x, int y, const char *format, i32 hodnota) {
    char s[40];
    std::snprintf(s, sizeof s, format, static_cast<long>(hodnota));
    r.gotoxy(x, y);
    r.tiskni(s);
}

} // namespace

void init_hlavni_okno(Relace &r) {
    r.window(3, 7, 47, 22);
}

// Each char of the prompt counts as one column. With "[" at index 10 and radek 5, i is 11 and the
// field begins at screen column 14, row 11. With "[" at index 44, i is 45 and the field wraps to
// column 3 of the next row. Without a "[" the result is the start of the row.
MistoPole misto_pole(const char *vyzva, int radek) {
    const char *zavorka = std::strchr(vyzva, '[');
    const int i = zavorka ? static_cast<int>(zavorka - vyzva) + 1 : 0;
    constexpr int sloupcu = sirka_okna - 1, levy = 3, horni = 7;
    return {levy + i % sloupcu, horni + radek - 1 + i / sloupcu};
}

void init_okno_souhlasu(Relace &r) {
    r.window(3, 7, 47, 23);
}

void init_okno_panelu(Relace &r) {
    r.window(51, 7, 78, 22);
}

void aktualni_stav(Relace &r) {
    static const char *const podtrzeni = "____________________________";
    init_okno_panelu(r);
    r.clrscr();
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
    // The underlines have no context and are drawn as they are; the other labels go through
    // preloz.
    for (const auto &p : popisky)
        r.textxy(p.x, p.y, p.kontext ? r.preloz(p.kontext, p.text) : p.text);
}

void kresli_hodnoty(Relace &r) {
    init_okno_panelu(r);
    r.gotoxy(1, 16);
    const char *obtiznost = r.preloz("panel:11", "Obtížnost:"_k);
    r.tiskni(obtiznost);
    // A label as wide as its field ("Difficulty:") still has a blank before the word.
    r.gotoxy(std::max(12, static_cast<int>(std::strlen(obtiznost)) + 2), 16);
    if (const Obtiznost *o = radek_obtiznosti(r.hra.obtiznost)) {
        r.tiskni(r.preloz("obtiznost:7", o->slovo));
        r.tiskni(" ");
    }
    char s[48];
    std::snprintf(s, sizeof s, r.preloz("panel:9", "Pop: %-4d"), r.hra.popularita);
    r.gotoxy(20, 16);
    r.tiskni(s);
    r.gotoxy(1, 15);
    r.tiskni(r.preloz("panel:6", "Jméno:"_k));
    r.gotoxy(7, 15);
    r.tiskni(r.hra.jmeno);
    // Fixed widths let a short value cover a longer old one without clearing: %17ld$ from column
    // 11 fills columns 11 to 28, the last of the panel, and the konto, dluh and town fields end
    // there too.
    napis(r, 11, 2, "%17ld$", r.hra.hotovost());
    napis(r, 16, 3, "%12ld$", r.hra.konto());
    napis(r, 18, 4, "%10ld$", r.hra.dluh());
    std::snprintf(s, sizeof s, "%21s", r.hra.mesto);
    r.gotoxy(8, 5);
    r.tiskni(s);
    // Widened to 64 bits first, so that subtracting 1 cannot overflow.
    napis(r, 14, 6, "%15ld", omez(std::int64_t{r.hra.pocet_plaveb} - 1));
    const Datum d = datum(r.hra.pocet_plaveb);
    // The month name kept in hra stands in when datum gives none.
    std::snprintf(s, sizeof s, r.preloz("panel:15", "  %8s %4d"),
                  r.preloz("mesic:9", d.mesic ? d.mesic : r.hra.mesic), d.rok);
    r.gotoxy(14, 7);
    r.tiskni(s);
    // The goods' indices must follow the order of the labels in aktualni_stav: i = 4 lands on row
    // 13, beside Kapacita and Loď.
    for (int i = 0; i < 5; ++i) {
        napis(r, 11, 9 + i, "%4ld", r.hra.zbozi(konzervy + i));
        napis(r, 25, 9 + i, "%4ld", r.hra.zbozi(zbrane + i));
    }
}

void tisk_aktualni_stav(Relace &r) {
    kresli_hodnoty(r);
}

void oznam(Relace &r, const char *zprava) {
    r.hlaska(zprava, barvy::hlaska);
    r.cekej_na_klavesu(r.my.b_poz, r.my.b_tex);
    r.smaz_znak(1, 24, r.my.smaz_text);
}
