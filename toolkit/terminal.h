// The real terminal: shows the console model and reads keys.
#pragma once

#include <termios.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "hodiny.h"
#include "fronta_klaves.h"
#include "model.h"
#include "platforma.h"
#include "schopnosti.h"
#include "vykreslovac.h"

class Terminal : public Platforma {
  public:
    explicit Terminal(Konzole &model);
    ~Terminal() override;
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    bool kbhit() override;
    int getch() override;
    void spi() override;
    CasDne cas_dne() override;
    void ukaz() override { vykresli(); }

  private:
    Konzole &model_;
    PopisTerminalu popis_;
    Vykreslovac vykreslovac_;
    FrontaKlaves klavesy_;
    bool male_ = false; // the terminal is smaller than the picture
    bool upozorneni_ukazano_ = false;
    Hodiny hodiny_;

    void vykresli();
    // Waits up to `ms` (-1 for ever) for input or a signal and takes what came.
    void cekej(int ms);
    void precti_vstup();
    void obsluz_signaly();
    void zjisti_velikost();
};
