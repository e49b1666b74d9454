// MY, the console toolkit: writing at positions and in colours, centring, menu rows,
// frames, erasing, the clock, the message line, the quit prompt, the title and closing
// screens, the one wait for a key, and the line input fields.
//
// It is the console library's full set, so some of it the game does not call: even, fakt,
// vloz_double, vloz_male, vloz_hex, pokracuj, znovu, smaz_radku, wherex and wherey are each
// marked "(not called by the game)" below; the tests keep them working.
#pragma once

#include <cstdint>

#include "cp852.h"
#include "klavesy.h"
#include "model.h"
#include "platforma.h"
#include "preklad.h"
#include "znaky.h"

// The colour state of the toolkit and the results of its prompts and fields.
struct StavMY {
    int b_poz = 0, b_tex = 0;               // screen colours, fixed by init_screen
    int n_poz = 2, n_tex = 4;               // prompt colours
    int n_poz_konec = 2, n_tex_konec = 4;   // last coloured write or quit prompt
    int n_poz_znovu = 2, n_tex_znovu = 4;   // last znovu question
    int n_poz_hlaska = 0, n_tex_hlaska = 0; // last message
    int n_poz_time = 0, n_tex_time = 0;     // last clock drawing
    int smaz_text = 0;   // length of the last message, or of the last vloz_text input
    int smaz_long = 0, smaz_double = 0, smaz_male = 0, smaz_hex = 0;
    char zmacknuto = 0;  // 1 once Esc was pressed in a toolkit wait and the quit declined
    char string[80]{};   // text typed into vloz_text, vloz_male, vloz_hex
};

// A colour pair, background first as every writer of the toolkit takes it.
struct Barvy {
    int pozadi, text;
};

// Thrown by end() once the credits have been acknowledged; main catches it, restores the
// terminal and returns the code.
struct KonecProgramu {
    int kod = 0;
};

// One console: its screen model, the toolkit's own state over it, the platform its keys and
// clock come from and that shows it, and the language its texts are in. Every operation of
// the toolkit is one of its members; a game holds one, so games side by side never meet.
class MY {
  public:
    StavMY my;
    Konzole kon;
    Jazyk jazyk = jazyk_procesu(); // the language in use; the process's until changed

    explicit MY(Platforma *p = nullptr) : platforma_(p) {}
    Platforma &platforma() { return *platforma_; }
    void nastav_platformu(Platforma *p) { platforma_ = p; }

    // The words in the language in use.
    const char *preloz(const char *kontext, const char *text) const {
        return jazyk.preloz(kontext, text);
    }
    const char *preloz_n(const char *kontext, const char *jedna, const char *vice,
                         unsigned long n) const {
        return jazyk.preloz_n(kontext, jedna, vice, n);
    }
    const char *preloz_pocet(const char *kontext, const char *text, unsigned long n) const {
        return jazyk.preloz_pocet(kontext, text, n);
    }
    PrelozenyRadek preloz_radek(const char *kontext, const char *text,
                                const char *klavesa) const {
        return jazyk.preloz_radek(kontext, text, klavesa);
    }
    bool cesky() const { return jazyk.cesky(); }
    bool nastav_jazyk(std::string_view kod) { return jazyk.nastav(kod); }

    // Console operations on the model.
    void window(int l, int t, int r, int b) { kon.window(l, t, r, b); }
    void gotoxy(int x, int y) { kon.gotoxy(x, y); }
    int wherex() { return kon.wherex(); } // (not called by the game)
    int wherey() { return kon.wherey(); } // (not called by the game)
    void clrscr() { kon.clrscr(); }
    void textattr(int a) { kon.textattr(a); }
    void textbackground(int c) { kon.textbackground(c); }
    void textcolor(int c) { kon.textcolor(c); }
    void cputs(const char *text) { kon.cputs(text); }
    void tiskni(const char *text) { kon.puts_plain(text); } // plain output
    void tiskni_znak(unsigned char c) { kon.putc_plain(c); }
    void zvonek() { kon.putc_plain('\a'); }
    void setcursortype(int t) { kon.setcursortype(t); }
    int getch();
    bool kbhit();

    // Colour helpers and writers.
    void init(int barva_pozadi, int barva_text);
    void init_screen(int barva_pozadi, int barva_text);
    void textxy(int x, int y, const char *text);
    void barva_textxy(int x, int y, const char *text, int barva_pozadi, int barva_text);
    void radka(int x, int y, const char *text, int x_pismeno, const char *pismeno,
               int barva_pozadi, int barva_text);
    void barva_radka(int x, int y, const char *text, int x_pismeno, const char *pismeno,
                     int barva_pozadi, int barva_text);
    void centr_radka(int delka_okna, int y, const char *text, int x_pismeno, const char *pismeno,
                     int barva_pozadi, int barva_text);
    void barva_centr_radka(int delka_okna, int y, const char *text, int x_pismeno,
                           const char *pismeno, int barva_pozadi, int barva_text);
    void centr_text(int delka_okna, int y, const char *text);
    void barva_centr_text(int delka_okna, int y, const char *text, int barva_pozadi,
                          int barva_text);
    void centr_text_ramecek(int y, int rohx, int sloupcu, const char *text);
    void smaz_znak(int x, int y, int i);
    void smaz_radku(int x, int y, int znaku, int i); // (not called by the game)
    void ramecek(int sloupcu, int radku, int rohx, int rohy, const char *text, int barva_pozadi,
                 int barva_text, int vybarvit);

    // The same writers with a colour pair.
    void init(Barvy b) { init(b.pozadi, b.text); }
    void barva_textxy(int x, int y, const char *text, Barvy b) {
        barva_textxy(x, y, text, b.pozadi, b.text);
    }
    void barva_centr_text(int delka_okna, int y, const char *text, Barvy b) {
        barva_centr_text(delka_okna, y, text, b.pozadi, b.text);
    }
    void hlaska(const char *text, Barvy b) { hlaska(text, b.pozadi, b.text); }
    void radka(int x, int y, const char *text, int x_pismeno, const char *pismeno, Barvy b) {
        radka(x, y, text, x_pismeno, pismeno, b.pozadi, b.text);
    }
    void barva_radka(int x, int y, const char *text, int x_pismeno, const char *pismeno,
                     Barvy b) {
        barva_radka(x, y, text, x_pismeno, pismeno, b.pozadi, b.text);
    }
    void centr_radka(int delka_okna, int y, const char *text, int x_pismeno, const char *pismeno,
                     Barvy b) {
        centr_radka(delka_okna, y, text, x_pismeno, pismeno, b.pozadi, b.text);
    }
    void barva_centr_radka(int delka_okna, int y, const char *text, int x_pismeno,
                           const char *pismeno, Barvy b) {
        barva_centr_radka(delka_okna, y, text, x_pismeno, pismeno, b.pozadi, b.text);
    }

    // Clock, messages and prompts.
    void cekej_na_klavesu(int barva_pozadi, int barva_text);
    void cas(int barva_pozadi, int barva_text);
    void logo(int barva_pozadi, int barva_text);
    [[noreturn]] void end();
    void hlaska(const char *text, int barva_pozadi, int barva_text);
    void konec(const char *text, int barva_pozadi, int barva_text);
    void pokracuj(const char *text, int barva_pozadi, int barva_text); // (not called by the game)
    int znovu(const char *text, int barva_pozadi, int barva_text);     // (not called by the game)

    // Line input fields; x, y are screen positions.
    // The focus at a field's insertion point (screen x, y): a caller that waits for the field's
    // first key before the field itself puts it there for that wait.
    void fokus_pole(int x, int y);
    std::int32_t vloz_long(int delka, const char *text, int x, int y);
    long double vloz_double(int delka, const char *text, int x, int y); // (not called by the game)
    void vloz_text(int delka, const char *text, int x, int y);
    void vloz_male(int delka, const char *text, int x, int y); // (not called by the game)
    void vloz_hex(int delka, const char *text, int x, int y);  // (not called by the game)

    // What a line input field accepts.
    enum class Trida { cislice, desetinne, text, male, hex };

  private:
    void okno_hlasky() { window(1, 24, 80, 24); }
    void cela_obrazovka() { window(1, 1, 80, 25); }
    const char *otazka_konce();
    void fokus_za_zpravou();
    int odpoved_na_konec(const char *text, int barva_pozadi, int barva_text);
    void vymaz_radek_hlaseni();
    [[noreturn]] void ukonceni();
    int edituj(Trida trida, char *digit, int kapacita, int delka_pole, const char *text, int x,
               int y);
    void pismeno_radky(int x, const char *pismeno, int y, int barva_pozadi, int barva_text,
                       bool vybrany = false);
    void radka_na_stred(int delka_okna, int y, const char *text, int x_pismeno,
                        const char *pismeno, int barva_pozadi, int barva_text, bool vybrany);

    Platforma *platforma_;
};

int even(std::int32_t i);          // (not called by the game)
std::int32_t fakt(std::int32_t i); // (not called by the game)
