// Playing a record again: checking it (no drawing) beside the drawing replay (every frame
// through the terminal renderer, as watching and exporting draw it), timed side by side in
// one run; and what recording costs the play, keys per second with and without it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "mesta.h"
#include "nahodna_hra.h"
#include "shell.h"
#include "vykreslovac.h"
#include "zaznamy.h"

namespace {

// A private empty directory as the current one while it lives, the town list from the
// sources.
class Prazdny {
  public:
    Prazdny() : puvodni_(std::filesystem::current_path()) {
        std::string vzor = std::filesystem::temp_directory_path() / "vorak-bench-XXXXXX";
        cesta_ = mkdtemp(vzor.data());
        std::filesystem::current_path(cesta_);
        adresar_programu = VORAK_ZDROJE "/data";
    }
    ~Prazdny() {
        std::filesystem::current_path(puvodni_);
        std::filesystem::remove_all(cesta_);
    }

  private:
    std::filesystem::path puvodni_, cesta_;
};

// One program run on random keys: 19 months, about 12,000 key codes.
long hraj_beh(std::uint32_t seminko, Zaznam *zaznam) {
    Prazdny p;
    auto r = std::make_unique<Relace>();
    r->zasej_nahodu(seminko);
    NahodnaPlatforma n(seminko, 20000);
    Zaznamnik z(*r, n, seminko, "bench");
    r->nastav_platformu(zaznam ? static_cast<Platforma *>(&z) : &n);
    try {
        hraj(*r);
    } catch (const KonecSkriptu &) {
    }
    if (zaznam)
        *zaznam = z.zaznam(true);
    return n.klaves;
}

const Zaznam &zaznam_behu() {
    static const Zaznam z = [] {
        Zaznam z;
        hraj_beh(52, &z);
        return z;
    }();
    return z;
}

double kontrola(const Zaznam &z) {
    Prazdny p;
    const auto od = std::chrono::steady_clock::now();
    if (!prehraj(z).drzi)
        throw std::runtime_error("the record does not hold");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
}

double kreslene(const Zaznam &z) {
    Prazdny p;
    const auto od = std::chrono::steady_clock::now();
    auto r = std::make_unique<Relace>();
    Vykreslovac v;
    std::size_t bajtu = 0;
    const Prehrani vysledek = prehraj(z, *r, nullptr, [&](std::uint16_t, Relace &hra) {
        bajtu += v.snimek(hra.kon).size();
        return true;
    });
    benchmark::DoNotOptimize(bajtu);
    if (!vysledek.drzi)
        throw std::runtime_error("the record does not hold");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
}

} // namespace

// Both replays of the same record in each iteration: their times and how many times faster
// the check is.
static void KontrolaProtiKreslenemu(benchmark::State &stav) {
    const Zaznam &z = zaznam_behu();
    double s_kontrola = 0, s_kreslene = 0;
    for (auto _ : stav) {
        s_kontrola += kontrola(z);
        s_kreslene += kreslene(z);
    }
    const double n = static_cast<double>(stav.iterations());
    stav.counters["kodu"] = static_cast<double>(z.pocet_kodu());
    stav.counters["mesicu"] = static_cast<double>(z.mesice.size());
    stav.counters["bajtu"] = static_cast<double>(zapis_zaznamu(z).size());
    stav.counters["ms_kontrola"] = 1000 * s_kontrola / n;
    stav.counters["ms_kreslene"] = 1000 * s_kreslene / n;
    stav.counters["kolikrat_rychleji"] = s_kreslene / s_kontrola;
}
BENCHMARK(KontrolaProtiKreslenemu)->Unit(benchmark::kMillisecond);

// The same run played with the recorder (1) and without it (0): keys per second.
static void HraSeZaznamem(benchmark::State &stav) {
    long klaves = 0;
    for (auto _ : stav) {
        Zaznam z;
        klaves += hraj_beh(52, stav.range(0) ? &z : nullptr);
        benchmark::DoNotOptimize(z.mesice.data());
    }
    stav.counters["klaves/s"] =
        benchmark::Counter(static_cast<double>(klaves), benchmark::Counter::kIsRate);
}
BENCHMARK(HraSeZaznamem)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
