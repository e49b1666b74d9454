/*
 * Hands records from calling threads to a fixed set of workers and brings each verdict back
 * through a promise. The caller blocks in over() for a bounded time. One mutex guards the queue
 * and the end flag, and is released while a record is checked.
 */
#include "fronta.h"

#include <future>

namespace server {

// Owned jointly by caller and worker, so a late result still has somewhere to go after the caller
// gave up.
struct Fronta::Ukol {
    std::string zaznam;
    std::promise<Overeni> vysledek;
};

Fronta::Fronta(const Overovatel &overovatel, Meze meze, unsigned vlaken, std::size_t delka)
    : overovatel_(overovatel), meze_(meze), delka_(delka) {
    for (unsigned i = 0; i < vlaken; ++i)
        vlakna_.emplace_back([this] { pracuj(); });
}

Fronta::~Fronta() {
    {
        std::lock_guard<std::mutex> z(zamek_);
        konec_ = true;
    }
    cekani_.notify_all();
    for (std::thread &v : vlakna_)
        v.join();
}

std::optional<Overeni> Fronta::over(std::string zaznam) {
    auto ukol = std::make_shared<Ukol>();
    ukol->zaznam = std::move(zaznam);
    std::future<Overeni> f = ukol->vysledek.get_future();
    {
        std::lock_guard<std::mutex> z(zamek_);
        // Counts waiting tasks only, not those being checked.
        if (ukoly_.size() >= delka_)
            return std::nullopt;
        ukoly_.push_back(ukol);
    }
    cekani_.notify_one();
    // The verifier stops itself when its CPU time is spent; the wall clock bounds the wait in
    // the queue and on a machine too loaded to give the worker that time.
    const auto lhuta = meze_.cpu * 4 + std::chrono::seconds(10);
    // A CPU limit of 5 s waits 30 s. A timed-out task is not withdrawn.
    if (f.wait_for(lhuta) != std::future_status::ready)
        return std::nullopt;
    return f.get();
}

void Fronta::pracuj() {
    for (;;) {
        std::shared_ptr<Ukol> ukol;
        {
            std::unique_lock<std::mutex> z(zamek_);
            cekani_.wait(z, [this] { return konec_ || !ukoly_.empty(); });
            // Queued tasks are finished first, so the destructor's join waits for them.
            if (konec_ && ukoly_.empty())
                return;
            ukol = std::move(ukoly_.front());
            ukoly_.pop_front();
        }
        try {
            const Hlidac hlidac(meze_.cpu);
            ukol->vysledek.set_value(overovatel_.over(ukol->zaznam, meze_, hlidac));
        } catch (...) {
            // An exception leaving the thread's function would terminate the process.
            ukol->vysledek.set_value(Odmitnuti{Duvod::poskozeny, "záznam nelze přehrát"});
        }
    }
}

} // namespace server
