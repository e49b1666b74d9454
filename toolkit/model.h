// The 80 x 25 console as a model: cells, the output window, the cursor and the current
// colours. Every console operation the game uses changes this model; a terminal only shows it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// A cell holds a code page 852 byte and an attribute (background * 16 + text), or
// `vychozi_barvy` for the console's own default colours (what plain output writes).
inline constexpr std::int16_t vychozi_barvy = -1;

// The sixteen console colours.
namespace barva {
inline constexpr int cerna = 0, modra = 1, zelena = 2, azurova = 3, cervena = 4, fialova = 5,
                     hneda = 6, svetle_seda = 7, tmave_seda = 8, svetle_modra = 9,
                     svetle_zelena = 10, svetle_azurova = 11, svetle_cervena = 12,
                     svetle_fialova = 13, zluta = 14, bila = 15;
} // namespace barva

struct Bunka {
    unsigned char znak = ' ';
    std::int16_t atribut = vychozi_barvy;
    bool operator==(const Bunka &) const = default;
};

class Konzole {
  public:
    static constexpr int sirka = 80, vyska = 25;

    std::array<std::array<Bunka, sirka>, vyska> bunky{};
    // Output window, screen coordinates from 1, inclusive.
    int okno_l = 1, okno_t = 1, okno_r = sirka, okno_b = vyska;
    // Cursor, screen coordinates from 1.
    int kx = 1, ky = 1;
    // A write into the last column leaves the cursor there; the wrap waits for the next character.
    bool zalom_ceka = false;
    int atribut = 7; // light grey on black until the game sets its colours
    int kurzor = 2;  // 0 hidden, 1 solid block, 2 normal
    long tony = 0;   // tones sounded by coloured output of code 7
    long zvonky = 0; // bells written by plain output
    // The screen colours the game runs in (set with them), for a terminal without colours to
    // tell the highlight bar and the coloured letters from the rest.
    std::int16_t barvy_obrazovky = vychozi_barvy;

    // Where the player's attention is, in screen positions (0 for nowhere): the chosen row,
    // the insertion point of a field; a message on the bottom lines takes it while it stands.
    // Nothing the console shows depends on it; a terminal puts its hidden cursor there.
    struct Misto {
        int x = 0, y = 0;
        bool operator==(const Misto &) const = default;
    };
    Misto fokus, fokus_zpravy;
    Misto kde_fokus() const { return fokus_zpravy.x > 0 ? fokus_zpravy : fokus; }

    // The console operations.
    void window(int l, int t, int r, int b);
    void gotoxy(int x, int y);
    int wherex() const { return kx - okno_l + 1; }
    int wherey() const { return ky - okno_t + 1; }
    void clrscr();
    void textattr(int a) { atribut = a & 0xFF; }
    void textbackground(int c) { atribut = (atribut & 0x0F) | ((c & 0x0F) << 4); }
    void textcolor(int c) { atribut = (atribut & 0xF0) | (c & 0x0F); }
    void cputs(const char *text);  // coloured output inside the window
    void cputc(unsigned char c);
    void puts_plain(const char *text); // plain output: default colours, whole screen
    void putc_plain(unsigned char c);
    void setcursortype(int t) { kurzor = t; }

    // Row y (1..25) as UTF-8 text, for tests and diagnostics.
    std::string radek(int y) const;
    // Columns x..x+n-1 of row y as UTF-8 text.
    std::string usek(int x, int y, int n) const;
    const Bunka &bunka(int x, int y) const { return bunky[y - 1][x - 1]; }
    // The whole screen as 25 lines of UTF-8 text.
    std::string vypis() const;

  private:
    void posun_okno();
    void posun_obrazovku();
};
