/*
 * Drives whole games with seeded random keys. hraj_nahodne builds a fresh session for each program
 * run and enters one screen after another, while the screens fetch their keys through getch. That
 * call notes the stack depth, digests the frame if asked, then hands out a queued code or lets
 * dalsi draw a new one. Two exceptions steer the loop: KonecProgramu leads to the next run, and
 * KonecSkriptu, thrown once the key limit is used up, ends the play.
 */
#include "nahodna_hra.h"

#include <string>

#include "MY.h"
#include "shell.h"
#include "stav.h"

int NahodnaPlatforma::getch() {
    // The address of a local stands in for the stack depth: where the stack grows downwards, the
    // lowest address seen marks the deepest read. Zero means that nothing was noted yet.
    char misto;
    auto adresa = reinterpret_cast<std::uintptr_t>(&misto);
    if (nejhlubsi == 0 || adresa < nejhlubsi)
        nejhlubsi = adresa;
    if (otiskovat && kon)
        otiskni();
    // Queued codes come before the limit check and are not counted in klaves, so an arrow or a
    // typed run is finished even when the last counted key began it.
    if (!fronta_.empty()) {
        int k = fronta_.back();
        fronta_.pop_back();
        return k;
    }
    if (++klaves > limit_)
        throw KonecSkriptu();
    return dalsi();
}

// FNV-1a over what the console shows, a cell or a figure per step.
void NahodnaPlatforma::otiskni() {
    auto pridej = [this](std::int64_t v) {
        otisk ^= static_cast<std::uint64_t>(v);
        otisk *= 1099511628211ull;
    };
    for (const auto &radek : kon->bunky)
        for (const Bunka &b : radek)
            pridej(b.znak | (std::int64_t{b.atribut} << 8));
    const Konzole &k = *kon;
    for (std::int64_t v : {std::int64_t{k.kx}, std::int64_t{k.ky}, std::int64_t{k.okno_l},
                           std::int64_t{k.okno_t}, std::int64_t{k.okno_r}, std::int64_t{k.okno_b},
                           std::int64_t{k.kurzor}, std::int64_t{k.tony}, std::int64_t{k.zvonky}})
        pridej(v);
}

int NahodnaPlatforma::dalsi() {
    static const char pismena[] = "ZVNUIJLTKMSPOBzvnuijltkmspob0123456789";
    // Now and then a short run a player would type, so that games get far: a departure, an
    // amount with its Enter ("\r" is the code of klavesa::enter), a trade.
    static const char *const behy[] = {"o1", "o2", "o5", "n012\r\r", "p01\r\r", "n4 9\r\r",
                                       "b", "l", "j", "u100\r\r", "v50\r\r", "1999\r\r",
                                       "0\rnz", "z", "Z", "0\rnzo3"};
    if (g_() % 8 == 0) {
        const char *beh = behy[g_() % (sizeof behy / sizeof *behy)];
        // Pushed from the last character back to the second, because getch takes from the back:
        // for "p01\r\r" the queue gets \r, \r, 1, 0 and gives back 0, 1, \r, \r after the p
        // returned here. A run of one letter queues nothing.
        for (const char *c = beh + std::char_traits<char>::length(beh); c-- != beh + 1;)
            fronta_.push_back(static_cast<unsigned char>(*c));
        return static_cast<unsigned char>(*beh);
    }
    unsigned r = g_() % 100;
    if (r < 40)
        return static_cast<unsigned char>(pismena[g_() % (sizeof pismena - 1)]);
    if (r < 55) {
        static const int sipky[] = {klavesa::nahoru, klavesa::dolu, klavesa::vlevo,
                                    klavesa::vpravo};
        fronta_.push_back(sipky[g_() % 4]);
        return klavesa::rozsirena;
    }
    if (r < 70)
        return klavesa::enter;
    if (r < 81)
        return '0' + static_cast<int>(g_() % 10);
    if (r < 82)
        return klavesa::esc;
    if (r < 86) // quitting is rare, so that games grow long
        return (g_() % 16 == 0) ? 'y' : 'n';
    if (r < 88)
        return klavesa::backspace;
    if (r < 90)
        return klavesa::mezera;
    return 32 + static_cast<int>(g_() % 224); // any text, Czech letters included
}

VysledekHry hraj_nahodne(NahodnaPlatforma &p, std::uint32_t kostky,
                         bool (*po_obrazovce)(Relace &), const char *jazyk) {
    // Lives outside the loop, so each new run continues the dice where the previous one left them.
    Generator g;
    g.zasej(kostky);
    VysledekHry v;
    try {
        for (;;) {
            Relace r{&p};
            r.nastav_nahodu(&g);
            r.nastav_jazyk(jazyk);
            p.kon = &r.kon;
            p.hra = &r.hra;
            ++v.her;
            try {
                start_programu(r);
                for (Prechod o = Obrazovka::hlavni_menu;;) {
                    o = spust(r, o);
                    // Counts screens that returned; one left by an exception is not counted.
                    ++v.obrazovek;
                    if (po_obrazovce && !po_obrazovce(r)) {
                        p.kon = nullptr, p.hra = nullptr;
                        return v;
                    }
                }
            } catch (const KonecProgramu &) {
            }
            // Both pointers lead into r, which ends with this round, so they must be cleared
            // first; after KonecSkriptu the same is done below the outer catch.
            p.kon = nullptr, p.hra = nullptr;
        }
    } catch (const KonecSkriptu &) {
    }
    p.kon = nullptr, p.hra = nullptr;
    return v;
}
