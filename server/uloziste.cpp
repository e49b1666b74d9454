/*
 * Chooses the database by the prefix of its address and forms the month key.
 */
#include "uloziste.h"

#include <cstdio>
#include <ctime>

namespace server {

std::unique_ptr<Uloziste> otevri_uloziste(const std::string &databaze, unsigned spojeni) {
    if (databaze.rfind("postgresql://", 0) == 0 || databaze.rfind("postgres://", 0) == 0)
        return otevri_postgres(databaze, spojeni);
    return otevri_sqlite(databaze, spojeni);
}

std::string mesic_z(std::int64_t cas) {
    const std::time_t t = static_cast<std::time_t>(cas);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char s[32];
    // tm_year counts from 1900 and tm_mon from 0; the remainder turns year 10000 into 0000.
    std::snprintf(s, sizeof s, "%04d-%02d", (tm.tm_year + 1900) % 10000, tm.tm_mon + 1);
    return s;
}

} // namespace server
