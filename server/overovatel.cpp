/*
 * Measures the CPU time of a verification and builds the refusal for records of unknown versions.
 * Hlidac reads the clock of the calling thread, so it must be created and asked on the same
 * thread; time spent waiting is not counted.
 */
#include "overovatel.h"

#include <ctime>

namespace server {
namespace {

std::chrono::nanoseconds cpu_vlakna() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

} // namespace

Hlidac::Hlidac(std::chrono::milliseconds limit) : zacatek_(cpu_vlakna()), limit_(limit) {}

bool Hlidac::vycerpano() const {
    return cpu_vlakna() - zacatek_ > limit_;
}

std::string prvni_radek(std::string_view zaznam) {
    std::string s;
    for (char c : zaznam.substr(0, zaznam.find('\n'))) {
        // A longer line gives 40 characters and the dots, 43 in all.
        if (s.size() == 40) {
            s += "...";
            break;
        }
        s += (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') ? c : '?';
    }
    return s;
}

Overeni BezVerzi::over(std::string_view zaznam, const Meze &, const Hlidac &) const {
    return Odmitnuti{Duvod::neznama_verze, "neznámá verze záznamu: " + prvni_radek(zaznam)};
}

} // namespace server
