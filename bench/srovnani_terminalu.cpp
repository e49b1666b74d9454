// The renderer's bytes beside ncurses' for the same screen changes: a few steps of a game
// played on the console model, each frame drawn by both on one terminal description.
// Usage: vorak_ncurses [TERM ...]   (default xterm-256color linux tmux-256color)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "MY.h"
#include "mesta.h"
#include "ncurses_odkaz.h"
#include "schopnosti.h"
#include "shell.h"
#include "vykreslovac.h"

namespace {
constexpr int prekresli = -2; // not a key: the whole screen drawn afresh here

struct Krok {
    std::vector<int> klavesy;
    const char *popis;
};

// Each step's keys; the frame the game shows once it waits again is the step's change.
const std::vector<Krok> kroky = {
    {{klavesa::rozsirena, klavesa::dolu}, "main menu: Down (a highlight move)"},
    {{klavesa::rozsirena, klavesa::nahoru}, "main menu: Up (back)"},
    {{'Z'}, "main menu to the difficulty menu"},
    {{'M'}, "difficulty to the name field"},
    {{'W', 'a', 'n', 'g'}, "four letters of the name"},
    {{klavesa::enter}, "the name to the town screen"},
    {{'N'}, "town screen to the market"},
    {{prekresli}, "the market redrawn whole (Ctrl-L)"},
    {{'Z'}, "the market back to the town screen"},
    {{'B'}, "town screen to the bank"},
};

// Keys from the steps; every read first takes down what the console shows, once its wait
// has drawn the clock.
class Snimkujici : public Platforma {
  public:
    std::deque<std::pair<int, int>> klavesy; // key, step
    std::vector<Obraz> obrazy;
    std::vector<int> kroky_obrazu; // the step each frame ends, -1 the first frame
    bool ceka_ = false;

    bool kbhit() override { return ceka_; }
    void spi() override {
        if (klavesy.empty()) {
            snimek(posledni_); // the last step's screen, waiting
            throw KonecSkriptu();
        }
        ceka_ = true;
    }
    CasDne cas_dne() override { return {12, 0, 0}; }
    int getch() override {
        snimek(posledni_);
        while (!klavesy.empty() && klavesy.front().first == prekresli) {
            Obraz o = obrazy.back();
            o.cely = true;
            obrazy.push_back(o);
            kroky_obrazu.push_back(klavesy.front().second);
            klavesy.pop_front();
        }
        if (klavesy.empty())
            throw KonecSkriptu();
        auto [k, krok] = klavesy.front();
        klavesy.pop_front();
        posledni_ = krok;
        ceka_ = false; // the next wait draws the clock once more
        return k;
    }

  private:
    int posledni_ = -1;
    void snimek(int krok) {
        Obraz o;
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 80; ++x)
                o.znak[y][x] = kon.bunky[y][x].znak, o.atribut[y][x] = kon.bunky[y][x].atribut;
        auto f = kon.kde_fokus();
        o.fx = f.x, o.fy = f.y, o.kx = kon.kx, o.ky = kon.ky, o.kurzor = kon.kurzor;
        obrazy.push_back(o);
        kroky_obrazu.push_back(krok);
    }
};

Konzole konzole(const Obraz &o, std::int16_t barvy_obrazovky) {
    Konzole k;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 80; ++x)
            k.bunky[y][x] = Bunka{o.znak[y][x], o.atribut[y][x]};
    k.fokus = {o.fx, o.fy};
    k.kx = o.kx, k.ky = o.ky, k.kurzor = o.kurzor;
    k.barvy_obrazovky = barvy_obrazovky;
    return k;
}
} // namespace

int main(int argc, char **argv) {
    auto adresar = std::filesystem::temp_directory_path() /
                   ("vorak-srovnani-" + std::to_string(getpid()));
    std::filesystem::create_directories(adresar);
    const auto puvodni = std::filesystem::current_path();
    std::filesystem::current_path(adresar);
    adresar_programu = VORAK_ZDROJE "/data";

    Snimkujici p;
    for (std::size_t i = 0; i < kroky.size(); ++i)
        for (int k : kroky[i].klavesy)
            p.klavesy.emplace_back(k, static_cast<int>(i));
    nastav_platformu(&p);
    try {
        start_programu();
        for (Obrazovka o = Obrazovka::hlavni_menu;;)
            o = spust(o);
    } catch (const KonecSkriptu &) {
    } catch (const KonecProgramu &) {
    }
    std::filesystem::current_path(puvodni);
    std::filesystem::remove_all(adresar);
    const std::int16_t barvy_obrazovky = kon.barvy_obrazovky;

    std::vector<const char *> terminaly(argv + 1, argv + argc);
    if (terminaly.empty())
        terminaly = {"xterm-256color", "linux", "tmux-256color"};
    for (const char *term : terminaly) {
        std::string chyba;
        auto popis = popis_terminalu(term, "UTF-8", chyba);
        if (!popis) {
            std::fprintf(stderr, "%s: %s", term, chyba.c_str());
            continue;
        }
        // Each frame by the renderer, and by it without erasing and repeating (as it was).
        auto nase = [&](const Schopnosti &s) {
            Vykreslovac v(s);
            std::vector<std::size_t> bajty;
            for (const Obraz &o : p.obrazy) {
                if (o.cely)
                    v.zneplatni();
                const std::string b = v.snimek(konzole(o, barvy_obrazovky));
                if (std::getenv("VORAK_LADENI"))
                    std::fprintf(stderr, "%d: %zu %s\n", p.kroky_obrazu[bajty.size()], b.size(),
                                 b.c_str());
                bajty.push_back(b.size());
            }
            return bajty;
        };
        Schopnosti bez = popis->vykreslovani;
        bez.smaz_do_konce.clear();
        bez.smaz_znaky = bez.opakuj = false;
        const auto s_mazanim = nase(popis->vykreslovani), bez_mazani = nase(bez);
        const auto jejich = bajty_ncurses(term, popis->vykreslovani.znaky, p.obrazy);
        std::printf("%s, UTF-8: bytes written by Vorak's renderer, by ncurses, and by the "
                    "renderer without el/ech/rep\n", term);
        const int kroku = static_cast<int>(kroky.size());
        for (int krok = -1; krok < kroku; ++krok) {
            std::size_t my_ = 0, oni = 0, drive = 0;
            for (std::size_t i = 0; i < p.obrazy.size(); ++i)
                if (p.kroky_obrazu[i] == krok) {
                    my_ += s_mazanim[i], drive += bez_mazani[i];
                    oni += jejich.empty() ? 0 : jejich[i];
                }
            const char *popis_kroku =
                krok < 0 ? "the first frame (the main menu)" : kroky[krok].popis;
            const std::string ncurses = jejich.empty() ? "-" : std::to_string(oni);
            std::printf("  %-40s %6zu %8s %8zu%s\n", popis_kroku, my_, ncurses.c_str(), drive,
                        !jejich.empty() && my_ > oni && krok >= 0 ? "  (more than ncurses)" : "");
        }
    }
    return 0;
}
