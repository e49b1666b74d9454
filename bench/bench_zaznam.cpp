// The record of a game: its size for games of 12, 60 and 120 months (about 2,200 keys in
// 120 months, drawn as the random play draws them), and the time to write and read it.
#include <benchmark/benchmark.h>

#include "nahodny_zaznam.h"
#include "zaznam.h"

static void VelikostZaznamu(benchmark::State &stav) {
    const int mesicu = static_cast<int>(stav.range(0));
    Zaznam z = nahodny_zaznam(mesicu, 20261231);
    std::size_t bajtu = 0;
    for (auto _ : stav) {
        std::string text = zapis_zaznamu(z);
        PrectenyZaznam p = cti_zaznam(text);
        benchmark::DoNotOptimize(p.zaznam.mesice.data());
        bajtu = text.size();
        if (!p)
            stav.SkipWithError("the record does not read");
    }
    stav.counters["bajtu"] = static_cast<double>(bajtu);
    stav.counters["kodu"] = static_cast<double>(z.pocet_kodu());
}
BENCHMARK(VelikostZaznamu)->Arg(12)->Arg(60)->Arg(120)->Unit(benchmark::kMicrosecond);
