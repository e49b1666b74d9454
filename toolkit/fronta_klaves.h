// The keys a platform has read, oldest first, and the wait for the next one: the terminal and
// the browser feed the decoder with what they read and take their keys from here.
#pragma once

#include <functional>

#include "klavesy.h"

class FrontaKlaves {
  public:
    DekoderKlaves dekoder;

    bool prazdna() const { return dekoder.klavesy.empty(); }
    void zahod() { dekoder.klavesy.clear(); }
    // Whether a key is there; when none is, `cekej(0)` first takes what has come.
    bool je_klavesa(const std::function<void(int)> &cekej);
    // The oldest key. While there is none, `vykresli` shows the picture and `cekej` waits
    // for input: for ever (-1), or until an unfinished sequence's bytes time out into keys.
    int vezmi(const std::function<void()> &vykresli, const std::function<void(int)> &cekej);
};
