// The browser: hands the page the cells of the console model that changed since the last
// frame, with the cursor, the focus and the sounds, and reads the keys the page sends in the bytes a
// terminal would send. Every wait yields to the browser until a key comes or the clock's
// next second. The game's files live in the page's memory and are kept in the browser's
// store (toolkit/prohlizec.js), which the tabs of one browser share under one lock.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>

#include "hodiny.h"
#include "fronta_klaves.h"
#include "model.h"
#include "platforma.h"

class Prohlizec : public Platforma {
  public:
    // Where the page puts the files that come with the program (the town list).
    static constexpr const char *adresar_programu = "/program";

    // Takes the texts of the language the page chose, which the page hands over as the
    // program's member katalog (a string of one character a byte), before the game reads
    // its --jazyk; without them the game speaks Czech.
    static void nacti_katalog();

    // Makes the working directory and loads the files kept in the browser's store into it;
    // without a store the game still plays, and every save is refused.
    explicit Prohlizec(Konzole &model);
    // Tells the page that the game is over, so that it offers a new one.
    ~Prohlizec() override;
    Prohlizec(const Prohlizec &) = delete;
    Prohlizec &operator=(const Prohlizec &) = delete;

    bool kbhit() override;
    int getch() override;
    void spi() override;
    void ukaz() override { vykresli(); }
    CasDne cas_dne() override;
    // Writes the files this game changed to the browser's store; false when that failed or
    // the page has no store, and the working directory then holds what the store holds.
    bool uloz_soubory() override;
    // The lock shared by the tabs, and the files brought up to date under it.
    bool zamkni_soubory(int ms) override;
    void odemkni_soubory() override;
    // Yields to the browser for up to `ms` (-1 for ever) or until a key arrives.
    void cekej_na_klavesu(int ms) {
        if (klavesy_.prazdna())
            cekej(ms);
    }

  private:
    Konzole &model_;
    FrontaKlaves klavesy_;
    Hodiny hodiny_;
    std::array<std::array<Bunka, Konzole::sirka>, Konzole::vyska> ukazano_{};
    bool platne_ = false;      // the page shows ukazano_
    int kurzor_ = -1, kx_ = 0, ky_ = 0;
    Konzole::Misto fokus_;
    long tony_ = 0, zvonky_ = 0;

    void vykresli();
    // Yields to the browser for up to `ms` (-1 for ever) or until a key arrives, then
    // takes what came.
    void cekej(int ms);
    void precti_vstup();
};
