// The verifier the server's tests plug in, until the engine replays real records: it "replays"
// a small record shape of its own, deterministically, so that every path of the server can
// be driven. A record of this shape:
//     vorak-zkouska 1
//     jmeno Wang Li
//     obtiznost 2
//     tvrdi 999999          the fortune the record claims (ignored, as every claim is)
//     plaveb 7
//     mesic 1 +500 5500     month, the change of the fortune, the fortune it claims after it
//     pocitej 1000000       busy work, to run into the CPU limit
// The fortune starts at 5000; the first month whose claimed fortune differs is named.
#pragma once

#include "overovatel.h"

class OverovatelZkouska final : public server::Overovatel {
  public:
    server::Overeni over(std::string_view zaznam, const server::Meze &meze,
                         const server::Hlidac &hlidac) const override;
};
