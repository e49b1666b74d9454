// The browser: shows the console model in the page's terminal (xterm.js) and reads the keys
// it sends. Every wait yields to the browser until a key comes or the clock's next second.
#pragma once

#include <cstdint>
#include <ctime>

#include "hodiny.h"
#include "klavesy.h"
#include "model.h"
#include "platforma.h"
#include "vykreslovac.h"

class Prohlizec : public Platforma {
  public:
    // Where the page puts the files that come with the program (the town list).
    static constexpr const char *adresar_programu = "/program";

    // Mounts the browser's store as the working directory and waits until the files kept
    // there are loaded.
    explicit Prohlizec(Konzole &model);
    // Tells the page that the game is over, so that it offers a new one.
    ~Prohlizec() override;
    Prohlizec(const Prohlizec &) = delete;
    Prohlizec &operator=(const Prohlizec &) = delete;

    bool kbhit() override;
    int getch() override;
    void spi() override;
    CasDne cas_dne() override;
    // Writes the working directory to the browser's store; false when it failed or when
    // the page has no store (the files then last only until the page is left).
    bool uloz_soubory() override;

  private:
    Konzole &model_;
    Vykreslovac vykreslovac_;
    DekoderKlaves dekoder_;
    Hodiny hodiny_;
    bool uloziste_ = false;           // the browser's store is mounted and was read

    void vykresli();
    // Yields to the browser for up to `ms` (-1 for ever) or until a key arrives, then
    // takes what came.
    void cekej(int ms);
    void precti_vstup();
};
