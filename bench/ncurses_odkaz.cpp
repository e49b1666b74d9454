// ncurses (Debian's libncursesw) drawing frames of the console model into a file, to count
// what it writes for each. The sixteen colours are its colour pairs over the terminal's
// default colours (on eight colours the bright text bold); the hidden cursor stands on the
// focus as the renderer puts it.
#include "ncurses_odkaz.h"

#include <ncursesw/curses.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace {
// DOS colour numbers in the ANSI order, the bright ones 8 up; -1 stays the default.
short ansi(int c) {
    static constexpr short poradi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return c < 0 ? -1 : static_cast<short>(c < 8 ? poradi[c] : 8 + poradi[c - 8]);
}

// The colour pair of a cell's attribute, made at its first use; with eight colours a bright
// text colour is bold over its base colour and a bright background its base colour, as the
// renderer shows them. -1 when the terminal has no pair left.
struct Pary {
    bool osm;
    short dalsi = 1;
    short par[256] = {};
    attr_t tucne[256] = {};
    short vezmi(int atribut, attr_t &a) {
        a = A_NORMAL;
        if (atribut < 0)
            return 0;
        if (par[atribut] == 0) {
            int text = atribut & 15, pozadi = atribut >> 4;
            if (osm && text >= 8)
                text -= 8, tucne[atribut] = A_BOLD;
            if (osm && pozadi >= 8)
                pozadi -= 8;
            if (dalsi >= COLOR_PAIRS)
                return -1;
            init_pair(dalsi, ansi(text), ansi(pozadi));
            par[atribut] = dalsi++;
        }
        a = tucne[atribut];
        return par[atribut];
    }
};
} // namespace

std::vector<std::size_t> bajty_ncurses(const char *term, const std::array<std::string, 256> &znaky,
                                       const std::vector<Obraz> &obrazy) {
    std::setlocale(LC_ALL, "C.UTF-8");
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    FILE *ven = std::tmpfile();
    FILE *vstup = std::fopen("/dev/null", "r");
    std::vector<std::size_t> bajty;
    SCREEN *obrazovka = ven && vstup ? newterm(term, ven, vstup) : nullptr;
    if (obrazovka != nullptr) {
        set_term(obrazovka);
        bool lze = has_colors() && start_color() == OK && use_default_colors() == OK &&
                   COLORS >= 8;
        Pary pary{COLORS < 16};
        wchar_t siroke[256];
        for (int b = 0; b < 256; ++b) {
            std::mbstate_t m{};
            if (std::mbrtowc(&siroke[b], znaky[b].data(), znaky[b].size(), &m) > 4)
                siroke[b] = L'?';
        }
        long bylo = 0;
        for (const Obraz &o : obrazy) {
            if (!lze)
                break;
            if (o.cely)
                clearok(curscr, TRUE);
            for (int y = 0; y < 25; ++y)
                for (int x = 0; x < 80; ++x) {
                    cchar_t c;
                    wchar_t w[2] = {siroke[o.znak[y][x]], 0};
                    attr_t a;
                    const short p = pary.vezmi(o.atribut[y][x], a);
                    lze = lze && p >= 0;
                    setcchar(&c, w, a, p < 0 ? 0 : p, nullptr);
                    mvwadd_wch(stdscr, y, x, &c);
                }
            if (o.fx > 0) {
                curs_set(0);
                wmove(stdscr, o.fy - 1, o.fx - 1);
            } else {
                curs_set(o.kurzor == 0 ? 0 : o.kurzor == 1 ? 2 : 1);
                wmove(stdscr, o.ky - 1, o.kx - 1);
            }
            wnoutrefresh(stdscr);
            doupdate();
            std::fflush(ven);
            const long ted = lseek(fileno(ven), 0, SEEK_END);
            bajty.push_back(static_cast<std::size_t>(ted - bylo));
            bylo = ted;
        }
        endwin();
        delscreen(obrazovka);
        if (!lze)
            bajty.clear();
    }
    if (ven)
        std::fclose(ven);
    if (vstup)
        std::fclose(vstup);
    return bajty;
}
