// Headless random play on the console model: keys per second through the whole game.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "mesta.h"
#include "nahodna_hra.h"
#include "stav.h"

static void NahodnaHra(benchmark::State &stav) {
    auto adresar = std::filesystem::temp_directory_path() /
                   ("vorak-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(adresar);
    auto puvodni = std::filesystem::current_path();
    std::filesystem::current_path(adresar);
    adresar_programu = VORAK_ZDROJE "/data";
    long klaves = 0;
    for (auto _ : stav) {
        NahodnaPlatforma p(20261222, stav.range(0));
        hraj_nahodne(p, 1738);
        klaves += p.klaves;
    }
    stav.counters["klaves/s"] = benchmark::Counter(static_cast<double>(klaves),
                                                   benchmark::Counter::kIsRate);
    std::filesystem::current_path(puvodni);
    std::filesystem::remove_all(adresar);
}
BENCHMARK(NahodnaHra)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
