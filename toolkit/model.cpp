/*
 * Carries out the console operations on the cell model. Coloured output wraps and scrolls inside
 * the window with the current attribute, while plain output ignores the window, scrolls the whole
 * screen and writes the default colours. Both move one cursor, kept in screen coordinates, and
 * share one pending-wrap flag.
 */
#include "model.h"

#include "cp852.h"

void Konzole::window(int l, int t, int r, int b) {
    if (l < 1 || t < 1 || r > sirka || b > vyska || l > r || t > b)
        return; // a rectangle that does not fit is ignored
    okno_l = l, okno_t = t, okno_r = r, okno_b = b;
    // Setting a window also moves the cursor to its top left corner, so callers must position
    // after it, not before.
    kx = l, ky = t;
    zalom_ceka = false;
}

void Konzole::gotoxy(int x, int y) {
    // x and y count from the window's corner. With columns 54 to 69, x = 1 is screen column 54, x
    // = 16 is column 69, and x = 17 leaves the cursor where it was.
    if (x < 1 || y < 1 || x > okno_r - okno_l + 1 || y > okno_b - okno_t + 1)
        return;
    kx = okno_l + x - 1, ky = okno_t + y - 1;
    zalom_ceka = false;
}

void Konzole::clrscr() {
    for (int y = okno_t; y <= okno_b; ++y)
        for (int x = okno_l; x <= okno_r; ++x)
            bunky[y - 1][x - 1] = Bunka{' ', static_cast<std::int16_t>(atribut)};
    kx = okno_l, ky = okno_t;
    zalom_ceka = false;
}

void Konzole::posun_okno() {
    // Index y is the row below, as rows count from 1. A one-row window skips this loop and is
    // simply blanked.
    for (int y = okno_t; y < okno_b; ++y)
        for (int x = okno_l; x <= okno_r; ++x)
            bunky[y - 1][x - 1] = bunky[y][x - 1];
    for (int x = okno_l; x <= okno_r; ++x)
        bunky[okno_b - 1][x - 1] = Bunka{' ', static_cast<std::int16_t>(atribut)};
}

void Konzole::posun_obrazovku() {
    for (int y = 1; y < vyska; ++y)
        bunky[y - 1] = bunky[y];
    bunky[vyska - 1].fill(Bunka{});
}

void Konzole::cputc(unsigned char c) {
    auto dolu = [this] {
        if (ky < okno_b)
            ++ky;
        else
            posun_okno();
    };
    switch (c) {
    case '\a': // coloured output sounds a tone and writes nothing
        ++tony;
        return;
    case '\b':
        zalom_ceka = false;
        if (kx > okno_l)
            --kx;
        return;
    case '\n':
        // Unlike plain output, a line feed here keeps the column; only '\r' returns to the left
        // edge.
        zalom_ceka = false;
        dolu();
        return;
    case '\r':
        zalom_ceka = false;
        kx = okno_l;
        return;
    default:
        break;
    }
    // The wrap waits for a further character, so 80 characters fill the one-row message line
    // without scrolling it; the 81st scrolls them away.
    if (zalom_ceka && kx == okno_r) {
        kx = okno_l;
        dolu();
    }
    zalom_ceka = false;
    bunky[ky - 1][kx - 1] = Bunka{c, static_cast<std::int16_t>(atribut)};
    if (kx < okno_r)
        ++kx;
    else
        zalom_ceka = true;
}

void Konzole::cputs(const char *text) {
    for (; *text; ++text)
        cputc(static_cast<unsigned char>(*text));
}

void Konzole::putc_plain(unsigned char c) {
    auto dolu = [this] {
        if (ky < vyska)
            ++ky;
        else
            posun_obrazovku();
    };
    switch (c) {
    case '\a': // plain output rings the bell and writes nothing
        ++zvonky;
        return;
    case '\b':
        zalom_ceka = false;
        if (kx > 1)
            --kx;
        return;
    case '\n': // text-mode standard output: a line end goes to the next row's first column
        zalom_ceka = false;
        kx = 1;
        dolu();
        return;
    case '\r':
        zalom_ceka = false;
        kx = 1;
        return;
    default:
        break;
    }
    if (zalom_ceka && kx == sirka) {
        kx = 1;
        dolu();
    }
    zalom_ceka = false;
    bunky[ky - 1][kx - 1] = Bunka{c, vychozi_barvy};
    if (kx < sirka)
        ++kx;
    else
        zalom_ceka = true;
}

void Konzole::puts_plain(const char *text) {
    for (; *text; ++text)
        putc_plain(static_cast<unsigned char>(*text));
}

std::string Konzole::usek(int x, int y, int n) const {
    std::string bajty;
    // Cells past column 80 are cut off; x and y themselves are not checked.
    for (int i = 0; i < n && x + i <= sirka; ++i)
        bajty += static_cast<char>(bunky[y - 1][x + i - 1].znak);
    return cp852::do_utf8(bajty);
}

std::string Konzole::radek(int y) const { return usek(1, y, sirka); }

std::string Konzole::vypis() const {
    std::string s;
    for (int y = 1; y <= vyska; ++y)
        s += radek(y) + "\n";
    return s;
}
