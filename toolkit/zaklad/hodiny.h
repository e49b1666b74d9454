// The clocks: the wall clock both platforms read (the time of day for the game's clock, and
// how long a wait lasts until the clock shows its next second), and the monotonic clock that
// timeouts are measured on (the key decoder's Esc, the wait for the lock of the game's files).
#pragma once

#include <cstdint>
#include <ctime>

#include "platforma.h"

// Milliseconds on CLOCK_MONOTONIC, which never jumps with the time of day.
inline std::int64_t ted_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

class Hodiny {
  public:
    CasDne cas_dne() {
        timespec r{};
        clock_gettime(CLOCK_REALTIME, &r);
        ukazana_sekunda_ = r.tv_sec;
        std::tm m{};
        localtime_r(&r.tv_sec, &m);
        return {m.tm_hour, m.tm_min, m.tm_sec};
    }
    // Milliseconds to just past the next second of the wall clock, so that the clock drawn
    // after the wait shows the new second; 0 when a second passed since cas_dne() read it.
    std::int64_t do_dalsi_sekundy() {
        timespec r{};
        clock_gettime(CLOCK_REALTIME, &r);
        if (r.tv_sec != ukazana_sekunda_) {
            ukazana_sekunda_ = r.tv_sec;
            return 0;
        }
        return (1000000000 - r.tv_nsec + 999999) / 1000000 + 1;
    }

  private:
    std::time_t ukazana_sekunda_ = 0; // the second the last cas_dne() reported
};
