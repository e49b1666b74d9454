/*
 * Sets the text windows and paints the status panel in two layers: aktualni_stav clears it and
 * writes the fixed labels, while tisk_aktualni_stav settles the town and month and overwrites just
 * the values. Positions count from 1 inside the current window, so both layers select the panel
 * first.
 */
#include "okna.h"

#include <cstdio>
#include <cstring>

#include "barvy.h"
#include "mesta.h"
#include "obrazovka.h"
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

// One row taller than the main window: 17 rows against 16.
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
    static const struct {
        int x, y;
        const char *text;
    } popisky[] = {
        {1, 1, podtrzeni},        {1, 2, "Hotovost:"},
        {1, 3, "Konto v bance:"}, {1, 4, "Dluh lichvářovi:"_k},
        {1, 5, "Město:"_k},       {1, 6, "Počet plaveb:"_k},
        {1, 7, "Datum:"},         {1, 8, podtrzeni},
        {1, 9, "Konzervy:"},      {17, 9, "Zbraně:"_k},
        {1, 10, "Porcelán:"_k},   {17, 10, "Vodka:"},
        {1, 11, "Hedvábí:"_k},    {17, 11, "Kaviár:"_k},
        {1, 12, "Opium:"},        {17, 12, "Kokain:"},
        {1, 13, "Kapacita:"},     {17, 13, "Loď:"_k},
        {1, 14, podtrzeni},
    };
    for (const auto &p : popisky)
        textxy(p.x, p.y, p.text);
}

// A new game's first panel puts the town to Honkong; a loaded game skips that even with poprve at
// 1. Clearing poprve keeps later refreshes from resetting the town.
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
    tiskni("Obtížnost:"_k);
    gotoxy(12, 16);
    if (const Obtiznost *o = radek_obtiznosti(hra.obtiznost)) {
        tiskni(o->slovo);
        tiskni(" ");
    }
    char s[48];
    std::snprintf(s, sizeof s, "Pop: %-4d", hra.popularita);
    gotoxy(20, 16);
    tiskni(s);
    gotoxy(1, 15);
    tiskni("Jméno:"_k);
    gotoxy(7, 15);
    tiskni(hra.jmeno);
    // Padding ends each value at the panel's last column and covers a longer old one: here the
    // number fills columns 11 to 27 and $ stands in 28.
    napis(11, 2, "%17ld$", hra.hotovost());
    napis(16, 3, "%12ld$", hra.konto());
    napis(18, 4, "%10ld$", hra.dluh());
    std::snprintf(s, sizeof s, "%21s", hra.mesto);
    gotoxy(8, 5);
    tiskni(s);
    // Widened before the subtraction so that it cannot overflow; a stored 1 shows as 0.
    napis(14, 6, "%15ld", omez(std::int64_t{hra.pocet_plaveb} - 1));
    std::snprintf(s, sizeof s, "  %8s %4d", hra.mesic, hra.rok);
    gotoxy(14, 7);
    tiskni(s);
    // Needs the goods indices to run in label order: r = 2 fills row 11, silk left and caviar
    // right, and r = 4 the capacity and ship row.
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

// Blocks until a key comes, then clears the message line.
void oznam(const char *zprava) {
    hlaska(zprava, barvy::hlaska);
    cekej_na_klavesu(my.b_poz, my.b_tex);
    smaz_znak(1, 24, my.smaz_text);
}
