// Headless random play on the console model: keys per second through the whole game, for one
// game and for N games side by side, each on its own thread with its own seeds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "mesta.h"
#include "nahodna_hra.h"
#include "soubory.h"
#include "stav.h"

namespace {

// A scratch directory with the town list beside it, for the length of a benchmark.
class Adresar {
  public:
    Adresar() {
        cesta_ = std::filesystem::temp_directory_path() /
                 ("vorak-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(cesta_);
        puvodni_ = std::filesystem::current_path();
        std::filesystem::current_path(cesta_);
        adresar_programu = VORAK_ZDROJE "/data";
    }
    ~Adresar() {
        std::filesystem::current_path(puvodni_);
        std::filesystem::remove_all(cesta_);
    }

  private:
    std::filesystem::path cesta_, puvodni_;
};

} // namespace

static void NahodnaHra(benchmark::State &stav) {
    Adresar a;
    long klaves = 0;
    for (auto _ : stav) {
        NahodnaPlatforma p(20261222, stav.range(0));
        hraj_nahodne(p, 1738);
        klaves += p.klaves;
    }
    stav.counters["klaves/s"] = benchmark::Counter(static_cast<double>(klaves),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(NahodnaHra)->Arg(1000000)->Unit(benchmark::kMillisecond);

// N games at once, each on its own thread, 300000 keys each: all keys together per second of
// wall time. The games share the directory as two programs would, taking turns through its
// lock; that lock is made no file here, so that every file screen fails at once in each game
// and the figure is the games' own work, not their turns at the lock.
static void SoubezneHry(benchmark::State &stav) {
    Adresar a;
    std::filesystem::create_directory(Zamek::soubor);
    const int her = static_cast<int>(stav.range(0));
    constexpr long na_hru = 300000;
    long klaves = 0;
    for (auto _ : stav) {
        std::vector<long> hra(static_cast<std::size_t>(her));
        std::vector<std::thread> vlakna;
        for (int i = 0; i < her; ++i)
            vlakna.emplace_back([&hra, i] {
                NahodnaPlatforma p(20261222u + static_cast<unsigned>(i), na_hru);
                hraj_nahodne(p, 1738u + static_cast<unsigned>(i));
                hra[static_cast<std::size_t>(i)] = p.klaves;
            });
        for (std::thread &v : vlakna)
            v.join();
        for (long k : hra)
            klaves += k;
    }
    stav.counters["klaves/s"] = benchmark::Counter(static_cast<double>(klaves),
                                                   benchmark::Counter::kIsRate);
}
// 1, 2, 4, 8 threads and the machine's own count.
static void pocty_vlaken(benchmark::internal::Benchmark *b) {
    for (int n : {1, 2, 4, 8, static_cast<int>(std::thread::hardware_concurrency())})
        b->Arg(n);
}
BENCHMARK(SoubezneHry)
    ->Apply(pocty_vlaken)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The machine's own scaling beside it, in the same run: N threads each counting to 10^8, so
// that a shared machine's load can be told from the games'.
static void Pocitani(benchmark::State &stav) {
    const int vlaken = static_cast<int>(stav.range(0));
    for (auto _ : stav) {
        std::vector<std::thread> vlakna;
        for (int i = 0; i < vlaken; ++i)
            vlakna.emplace_back([] {
                std::uint64_t x = 0;
                for (std::uint64_t k = 0; k < 100000000; ++k)
                    benchmark::DoNotOptimize(x += k);
            });
        for (std::thread &v : vlakna)
            v.join();
    }
    stav.counters["scitani/s"] = benchmark::Counter(1e8 * vlaken * static_cast<double>(stav.iterations()),
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(Pocitani)
    ->Apply(pocty_vlaken)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
