/*
 * Draws the game's texts, menu rows, frames and message line on the console, and runs its prompts
 * and input fields. A prompt sets its colours and the message window, writes its text, puts the
 * focus behind it, waits in cekej_na_klavesu while the clock runs, and then takes the key with
 * getch. The clock changes colours, window and cursor, so code that draws after a wait sets what
 * it needs again. The colours to return to are shared in my, the cursor and focus in kon. Esc
 * leads through konec to the quit question; a yes goes on to ukonceni and end, which leaves by
 * throwing KonecProgramu.
 */
#include "MY.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "preklad.h"


static int delka(const char *text) {
    return static_cast<int>(std::strlen(text));
}

// Column of a text centred in a window delka_okna wide: half the width minus half the text
// rounded up.
static int sloupec_stredu(int delka_okna, const char *text) {
    // In a window of 80, a text of 4 starts at 40 - 2 = 38 and one of 5 at 40 - 3 = 37.
    int len = delka(text);
    return delka_okna / 2 - (len + 1) / 2;
}

// The quit prompt; its keys are y and n in every language.
const char *MY::otazka_konce() {
    return preloz("hlaska:80", "Chces ukoncit program (y/n)? ");
}

// The message line's text ends at the cursor: the focus goes there while the text stands.
void MY::fokus_za_zpravou() {
    // This reads the cursor, so call it right after the text is written, before a change of window
    // or the clock moves the cursor.
    kon.fokus_zpravy = {kon.kx, kon.ky};
}

// The quit prompt's own key loop: returns 'Y', 'N' or Esc and leaves the message line cleared.
int MY::odpoved_na_konec(const char *text, int barva_pozadi, int barva_text) {
    my.n_poz_konec = barva_pozadi, my.n_tex_konec = barva_text;
    init(barva_pozadi, barva_text);
    okno_hlasky();
    cputs(text);
    fokus_za_zpravou();
    int k;
    for (;;) {
        cekej_na_klavesu(my.n_poz_time, my.n_tex_time);
        k = velke(getch());
        if (k == 'Y' || k == 'N' || k == klavesa::esc)
            break;
        zvonek();
    }
    // The clock may have switched the window during the wait; without this, clrscr could clear
    // more than the message line.
    okno_hlasky();
    clrscr();
    kon.fokus_zpravy = {};
    return k;
}

// Clearing fokus_zpravy hands the focus back to the chosen row or field, because kde_fokus prefers
// the message's position while its x is above 0.
void MY::vymaz_radek_hlaseni() {
    okno_hlasky();
    clrscr();
    kon.fokus_zpravy = {};
    init(my.b_poz, my.b_tex);
    cela_obrazovka();
}

// After "y" in the quit prompt: "Press any key to continue...", then the credits. Esc in that
// wait asks again; whatever the answer the program ends, and a further "y" only asks once more,
// so this is a loop rather than the prompt calling itself.
void MY::ukonceni() {
    // The leading \a sounds a tone each time the text is written; snprintf cuts a translation too
    // long for the buffer.
    char text[82];
    std::snprintf(text, sizeof text, "\a%s", preloz("hlaska:80", "Press any key to continue..."));
    for (;;) {
        init(my.n_poz, my.n_tex);
        okno_hlasky();
        cputs(text);
        fokus_za_zpravou();
        cekej_na_klavesu(my.n_poz_time, my.n_tex_time);
        if (getch() != klavesa::esc)
            break;
        if (odpoved_na_konec(otazka_konce(), my.n_poz, my.n_tex) == 'Y')
            continue;
        // The answer was N or Esc: the quit question has wiped the line, so the text is written
        // again, but no further key is awaited in this loop.
        init(my.n_poz, my.n_tex);
        okno_hlasky();
        cputs(text);
        fokus_za_zpravou();
        my.zmacknuto = 1;
        break;
    }
    vymaz_radek_hlaseni();
    // Does not return: end throws, so nothing placed after this call would run.
    end();
}

using Trida = MY::Trida;

// Says whether key code k may be typed into a field of class t. The decimal point is missing here
// on purpose: edituj accepts it itself, because it may occur only once.
static bool patri(Trida t, int k) {
    switch (t) {
    case Trida::cislice:
    case Trida::desetinne:
        return k >= '0' && k <= '9';
    case Trida::text: // printable characters only: a control code would corrupt the files
        return (k >= 32 && k <= 126) || (k >= 128 && k <= 255);
    case Trida::male:
        return k >= 'a' && k <= 'z';
    case Trida::hex:
        return (k >= '0' && k <= '9') || (k >= 'a' && k <= 'f') || (k >= 'A' && k <= 'F');
    }
    return false;
}

// The editing loop shared by the five fields; digit holds kapacita + 2 bytes.
int MY::edituj(Trida trida, char *digit, int kapacita, int delka_pole, const char *text, int x,
           int y) {
    // Callers keep delka within the buffer; a larger one is held there rather than overrun.
    if (delka_pole > kapacita)
        delka_pole = kapacita;
    // x and y are screen coordinates, so the whole screen must be the window before the text is
    // placed.
    cela_obrazovka();
    int delka_vyzvy = delka(text);
    textxy(x, y, text);
    // The whole buffer: a full decimal field holds its point as one character more.
    std::memset(digit, 0, static_cast<std::size_t>(kapacita) + 2);
    int pocet = 0;
    bool tecka = false;
    int kde_tecka = -1;
    for (;;) {
        // The focus is stored apart from the cursor, so it stays at the insertion point while the
        // clock is being drawn elsewhere.
        fokus_pole(x + pocet, y);
        cekej_na_klavesu(my.n_poz_time, my.n_tex_time);
        int k = getch();
        if (k == klavesa::esc) {
            // Returns only if the player stays; what has been typed is still in digit, and editing
            // goes on at the same place.
            konec(otazka_konce(), my.n_poz, my.n_tex);
            gotoxy(x + pocet, y);
            my.zmacknuto = 1;
            continue;
        }
        if (k == klavesa::rozsirena && trida == Trida::text) {
            // Up, for example, arrives as 0 and then 72, which is 'H' and would otherwise be
            // entered as a letter.
            getch(); // an extended key is no text: its second code goes with it
            continue;
        }
        bool bere = patri(trida, k) && pocet < delka_pole;
        // The point is accepted even when the field is full: with delka_pole 4, "1234" can still
        // take a point, but no digit after it.
        if (trida == Trida::desetinne && k == '.') {
            bere = !tecka;
            if (bere)
                tecka = true, kde_tecka = pocet;
        }
        if (bere) {
            digit[pocet] = static_cast<char>(k);
            gotoxy(x + pocet, y);
            tiskni_znak(static_cast<unsigned char>(k));
            ++pocet;
            continue;
        }
        // The wait may have left the cursor at the clock, so it is put back before the key is
        // handled.
        gotoxy(x + pocet, y);
        if (k == klavesa::backspace && pocet > delka_vyzvy) {
            smaz_znak(x + pocet - 1, y, 1);
            digit[pocet - 1] = 0;
            --pocet;
            gotoxy(x + pocet, y);
            // In "1.5" the point has index 1; once it is erased pocet is 1 again, and another
            // point may be typed.
            if (tecka && pocet == kde_tecka)
                tecka = false;
        }
        // Enter on an empty field is ignored, so the returned count is at least 1.
        if (k == klavesa::enter && pocet > 0)
            return pocet;
    }
}


int MY::getch() { return platforma().getch(); }
bool MY::kbhit() { return platforma().kbhit(); }

// A full field can end at the right edge, where the next position would lie off the screen; the
// focus then stays in column 80.
void MY::fokus_pole(int x, int y) { kon.fokus = {std::min(x, static_cast<int>(Konzole::sirka)), y}; }

// Background times 16 plus text: init(2, 0) gives attribute 32, black on green. It changes only
// the current colours, not the base pair that init_screen records.
void MY::init(int barva_pozadi, int barva_text) { textattr(barva_pozadi * 16 + barva_text); }

// Besides setting the colours, this stores them as the base pair b_poz and b_tex, which the clock,
// the messages and the frames restore when they finish. barvy_obrazovky is read from kon.atribut,
// so it must come after both colour calls.
void MY::init_screen(int barva_pozadi, int barva_text) {
    textbackground(barva_pozadi);
    textcolor(barva_text);
    my.b_poz = barva_pozadi, my.b_tex = barva_text;
    kon.barvy_obrazovky = static_cast<std::int16_t>(kon.atribut);
}

void MY::textxy(int x, int y, const char *text) {
    gotoxy(x, y);
    cputs(text);
}

// Leaves the colours at n_poz and n_tex, whereas barva_centr_text leaves them at 2 and 0.
void MY::barva_textxy(int x, int y, const char *text, int barva_pozadi, int barva_text) {
    my.n_poz_konec = barva_pozadi, my.n_tex_konec = barva_text;
    init(barva_pozadi, barva_text);
    textxy(x, y, text);
    init(my.n_poz, my.n_tex);
}

// The hotkey letter over the row's first letter; the chosen row takes the focus there.
void MY::pismeno_radky(int x, const char *pismeno, int y, int barva_pozadi, int barva_text,
                   bool vybrany) {
    my.n_poz_konec = barva_pozadi, my.n_tex_konec = barva_text;
    init(barva_pozadi, barva_text);
    gotoxy(x, y);
    // The focus is taken after gotoxy and before the letter is written, so it rests on the letter
    // and not behind it.
    if (vybrany)
        kon.fokus = {kon.kx, kon.ky};
    cputs(pismeno);
    init(2, 0);
}

void MY::radka(int x, int y, const char *text, int x_pismeno, const char *pismeno, int barva_pozadi,
           int barva_text) {
    init(2, 0);
    textxy(x, y, text);
    // x_pismeno counts from 1 within the text: a row at x = 10 with x_pismeno 3 has its hotkey
    // letter in column 12.
    pismeno_radky(x + x_pismeno - 1, pismeno, y, barva_pozadi, barva_text);
}

void MY::barva_radka(int x, int y, const char *text, int x_pismeno, const char *pismeno,
                 int barva_pozadi, int barva_text) {
    init(barva_pozadi, 0);
    textxy(x, y, text);
    pismeno_radky(x + x_pismeno - 1, pismeno, y, barva_pozadi, barva_text, true);
}

// Writes the row in whatever colours are current, so the caller chooses them; afterwards
// pismeno_radky has set 2 and 0, which a plain row drawn next inherits.
void MY::radka_na_stred(int delka_okna, int y, const char *text, int x_pismeno, const char *pismeno,
                    int barva_pozadi, int barva_text, bool vybrany) {
    int c = sloupec_stredu(delka_okna, text);
    textxy(c, y, text);
    pismeno_radky(c + x_pismeno - 1, pismeno, y, barva_pozadi, barva_text, vybrany);
}

void MY::centr_radka(int delka_okna, int y, const char *text, int x_pismeno, const char *pismeno,
                 int barva_pozadi, int barva_text) {
    radka_na_stred(delka_okna, y, text, x_pismeno, pismeno, barva_pozadi, barva_text, false);
}

void MY::barva_centr_radka(int delka_okna, int y, const char *text, int x_pismeno,
                       const char *pismeno, int barva_pozadi, int barva_text) {
    init(barva_pozadi, 0);
    radka_na_stred(delka_okna, y, text, x_pismeno, pismeno, barva_pozadi, barva_text, true);
}

void MY::centr_text(int delka_okna, int y, const char *text) {
    textxy(sloupec_stredu(delka_okna, text), y, text);
}

void MY::barva_centr_text(int delka_okna, int y, const char *text, int barva_pozadi, int barva_text) {
    my.n_poz_konec = barva_pozadi, my.n_tex_konec = barva_text;
    init(barva_pozadi, barva_text);
    centr_text(delka_okna, y, text);
    init(2, 0);
}

void MY::centr_text_ramecek(int y, int rohx, int sloupcu, const char *text) {
    // Half the text is rounded down here, unlike in sloupec_stredu: a frame at column 10, 20 wide,
    // puts a text of 5 at 10 + 10 - 2 = 18.
    textxy(rohx + sloupcu / 2 - delka(text) / 2, y, text);
}

// Overwrites i characters with spaces in the current colours and leaves the cursor behind them, so
// callers that go on typing must move it back.
void MY::smaz_znak(int x, int y, int i) {
    cela_obrazovka();
    gotoxy(x, y);
    if (x == 1 && y == 24 && i > 0)
        kon.fokus_zpravy = {}; // the message is being erased

    for (int k = 0; k < i; ++k)
        tiskni_znak(' ');
}

void MY::smaz_radku(int x, int y, int znaku, int i) {
    for (int r = 0; r < i; ++r)
        smaz_znak(x, y + r, znaku);
}

// The given colours apply only when vybarvit is 1, otherwise the current ones are used; either way
// the base colours are set at the end. Both sizes include the border, so a frame 20 wide has 18
// characters between its corners.
void MY::ramecek(int sloupcu, int radku, int rohx, int rohy, const char *text, int barva_pozadi,
             int barva_text, int vybarvit) {
    if (vybarvit == 1)
        init(barva_pozadi, barva_text);
    int vodorovne = sloupcu - 2, kolme = radku - 2;
    // The title goes first, so that the sides drawn later on the same row stay whole even if it
    // reaches them.
    centr_text_ramecek(rohy + 1, rohx, sloupcu, text);
    auto znak = [this](int x, int y, unsigned char c) {
        gotoxy(x, y);
        tiskni_znak(c);
    };
    znak(rohx, rohy, 201);
    znak(rohx + sloupcu - 1, rohy, 187);
    znak(rohx, rohy + radku - 1, 200);
    znak(rohx + sloupcu - 1, rohy + radku - 1, 188);
    for (int j = 1; j <= vodorovne; ++j)
        znak(rohx + j, rohy, 205);
    for (int j = 1; j <= vodorovne; ++j)
        znak(rohx + j, rohy + radku - 1, 205);
    for (int j = 1; j <= kolme; ++j)
        znak(rohx, rohy + j, 186);
    for (int j = 1; j <= kolme; ++j)
        znak(rohx + sloupcu - 1, rohy + j, 186);
    init(my.b_poz, my.b_tex);
}

// Zero gives 0 although it is divisible by two; negative numbers count by their remainder, so -4
// gives 1.
int even(std::int32_t i) { return (i != 0 && i % 2 == 0) ? 1 : 0; }

// The 32-bit wrap of the factorial, computed unsigned so that it is defined; from 34 on the
// product holds 2^32 as a factor and is 0, so the loop can stop there.
std::int32_t fakt(std::int32_t i) {
    // Anything below 2, negative numbers included, gives 1. 12 gives 479001600, the last exact
    // result; 13 already wraps to 1932053504.
    std::uint32_t f = 1;
    for (std::int32_t k = 2; k <= i && k < 40; ++k)
        f *= static_cast<std::uint32_t>(k);
    return static_cast<std::int32_t>(f);
}

// Returns once a key is ready but does not take it: the caller must call getch. If a key is
// already waiting, the clock is not drawn and colours, window and cursor stay as they were.
void MY::cekej_na_klavesu(int barva_pozadi, int barva_text) {
    while (!kbhit()) {
        cas(barva_pozadi, barva_text);
        platforma().spi();
    }
}

void MY::cas(int barva_pozadi, int barva_text) {
    my.n_poz_time = barva_pozadi, my.n_tex_time = barva_text;
    init(barva_pozadi, barva_text);
    CasDne t = platforma().cas_dne();
    window(54, 25, 69, 25);
    char text[32];
    // The translation is itself the format, so it must keep three integer conversions in this
    // order. The English text, such as "TIME:  9:05:07", has 14 characters and ends in column 67,
    // short of the Esc hint that logo writes from column 69.
    std::snprintf(text, sizeof text, preloz("hodiny:16", "TIME: %2d:%02d:%02d"), t.hodina, t.minuta,
                  t.sekunda);
    cputs(text);
    init(my.b_poz, my.b_tex);
    cela_obrazovka();
}

// Sets the base colours before anything is drawn, since later output returns to them. The two
// bottom texts get windows of their own, and the space between them is left for the clock.
void MY::logo(int barva_pozadi, int barva_text) {
    init_screen(barva_pozadi, barva_text);
    cela_obrazovka();
    clrscr();
    window(1, 25, 21, 25);
    cputs("(c) 2026 Vorak");
    window(69, 25, 80, 25);
    cputs(preloz("logo:12", "[ESC] Konec"));
    cela_obrazovka();
    setcursortype(1);
}

void MY::end() {
    // Takes one key before the screen is cleared for the credits.
    getch();
    init(0, 15);
    cela_obrazovka();
    clrscr();
    textxy(1, 1, preloz("kredity:80", "Copyright (c) 2026 the Vorak project"));
    textxy(1, 3, preloz("kredity:80", "Testers of this game in alphabet order:"));
    const char *testeri[] = {"Tester A", "Tester B", "Tester C",
                             "Tester D", "Tester E", "Tester F"};
    for (int r = 0; r < 6; ++r)
        textxy(1, 5 + r, testeri[r]);
    textxy(1, 12, preloz("kredity:80", "Many thanks to:"));
    textxy(1, 14, preloz("kredity:80", "Everyone who keeps old games alive."));
    textxy(1, 16, preloz("kredity:80", "Press any key to continue..."));
    // The cursor, and with it the focus, at the first column of the testers' third line.
    gotoxy(1, 7);
    kon.fokus_zpravy = {};
    kon.fokus = {kon.kx, kon.ky};
    // A plain wait without cekej_na_klavesu, whose clock would be drawn over the credits and bring
    // back the game's colours.
    while (!kbhit())
        platforma().spi();
    setcursortype(2);
    // The exception carries the exit out through all callers, so konec and the prompts never
    // resume after a yes.
    throw KonecProgramu{0};
}

// Shows a message and returns at once, leaving it and its focus in place. my.smaz_text keeps its
// length; vloz_text stores its own count in the same field, so the later call wins.
void MY::hlaska(const char *text, int barva_pozadi, int barva_text) {
    my.n_poz_hlaska = barva_pozadi, my.n_tex_hlaska = barva_text;
    init(barva_pozadi, barva_text);
    okno_hlasky();
    cputs(text);
    fokus_za_zpravou();
    my.smaz_text = delka(text);
    init(my.b_poz, my.b_tex);
    cela_obrazovka();
}

void MY::konec(const char *text, int barva_pozadi, int barva_text) {
    if (odpoved_na_konec(text, barva_pozadi, barva_text) == 'Y')
        ukonceni();
    // Reached only when the player stays. The message line is now empty, so a caller that had a
    // prompt there must write it again, as pokracuj and znovu do.
    init(my.n_poz, my.n_tex);
    cela_obrazovka();
}

void MY::pokracuj(const char *text, int barva_pozadi, int barva_text) {
    my.n_poz = barva_pozadi, my.n_tex = barva_text;
    init(barva_pozadi, barva_text);
    okno_hlasky();
    cputs(text);
    fokus_za_zpravou();
    cekej_na_klavesu(my.n_poz_time, my.n_tex_time);
    // Esc also counts as the awaited key: once the quit question is declined, the text is put
    // back, then cleared, and the method returns without a second wait.
    if (getch() == klavesa::esc) {
        konec(otazka_konce(), my.n_poz, my.n_tex);
        okno_hlasky();
        cputs(text);
        fokus_za_zpravou();
        my.zmacknuto = 1;
    }
    vymaz_radek_hlaseni();
}

int MY::znovu(const char *text, int barva_pozadi, int barva_text) {
    my.n_poz_znovu = barva_pozadi, my.n_tex_znovu = barva_text;
    init(barva_pozadi, barva_text);
    okno_hlasky();
    cputs(text);
    fokus_za_zpravou();
    int k;
    for (;;) {
        cekej_na_klavesu(my.n_poz_time, my.n_tex_time);
        k = getch();
        if (k == klavesa::esc) {
            konec(otazka_konce(), my.n_poz, my.n_tex);
            okno_hlasky();
            cputs(text);
            fokus_za_zpravou();
            my.zmacknuto = 1;
        }
        // After a declined quit question k is still Esc, neither Y nor N, so the bell sounds and
        // the question waits again.
        k = velke(k);
        if (k == 'Y' || k == 'N')
            break;
        zvonek();
    }
    vymaz_radek_hlaseni();
    return k == 'Y' ? 'Y' : 'N';
}

// At most nine digits are accepted, so the largest entry, 999999999, fits in 32 bits.
std::int32_t MY::vloz_long(int delka_pole, const char *text, int x, int y) {
    char digit[10 + 2];
    my.smaz_long = edituj(Trida::cislice, digit, 9, delka_pole, text, x, y);
    return static_cast<std::int32_t>(std::atol(digit));
}

// Up to 18 digits, the point and the closing zero take 20 bytes of the buffer. A point alone is a
// valid entry and reads as 0.
long double MY::vloz_double(int delka_pole, const char *text, int x, int y) {
    char digit[20 + 2];
    my.smaz_double = edituj(Trida::desetinne, digit, 18, delka_pole, text, x, y);
    return std::strtold(digit, nullptr);
}

void MY::vloz_text(int delka_pole, const char *text, int x, int y) {
    char digit[80 + 2];
    my.smaz_text = edituj(Trida::text, digit, 79, delka_pole, text, x, y);
    // Copies the full size of my.string, so that array must not be larger than digit; the last
    // byte is then set to zero, which cuts off a longer text.
    std::memcpy(my.string, digit, sizeof my.string);
    my.string[sizeof my.string - 1] = 0;
}

void MY::vloz_male(int delka_pole, const char *text, int x, int y) {
    char digit[26 + 2];
    my.smaz_male = edituj(Trida::male, digit, 25, delka_pole, text, x, y);
    // Up to 25 letters and the closing zero are copied, so my.string needs room for at least 26
    // bytes; vloz_hex relies on the same.
    std::strcpy(my.string, digit);
}

void MY::vloz_hex(int delka_pole, const char *text, int x, int y) {
    char digit[26 + 2];
    my.smaz_hex = edituj(Trida::hex, digit, 25, delka_pole, text, x, y);
    std::strcpy(my.string, digit);
}
