#include "platforma.h"

namespace {
// Until a platform is named: files kept only on disk, with no lock beside the game's own.
class BezUloziste : public Platforma {
  public:
    bool kbhit() override { return false; }
    int getch() override { return 0; }
    void spi() override {}
    CasDne cas_dne() override { return {}; }
};
BezUloziste zadne;
Platforma *aktivni = &zadne;
} // namespace

void nastav_platformu(Platforma *p) {
    aktivni = p ? p : &zadne;
}
Platforma &platforma() {
    return *aktivni;
}
