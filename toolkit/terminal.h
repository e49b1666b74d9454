// The real terminal: shows the console model and reads keys.
#pragma once

#include "platforma.h"

class Konzole;

class Terminal : public Platforma {
  public:
    explicit Terminal(Konzole &model);
    ~Terminal() override;
    bool kbhit() override;
    int getch() override;
    void spi() override;
    CasDne cas_dne() override;

  private:
    Konzole &model_;
};
