#include "pomocne.h"

#include "cp852.h"

i32 SkriptovanaNahoda::nahodne(i32 n) {
    if (pozice >= hodnoty.size())
        return 0;
    i32 v = hodnoty[pozice++];
    EXPECT_GE(v, 0) << "scripted draw out of range for n=" << n;
    EXPECT_LT(v, n) << "scripted draw out of range for n=" << n;
    return v;
}

void Konzolovy::SetUp() {
    my = StavMY{};
    kon = Konzole{};
    hra = Hra{};
    nastav_platformu(&p);
    nastav_nahodu(nullptr);
    zasej_nahodu(1);
}

void Konzolovy::TearDown() {
    if (HasFailure())
        std::fprintf(stderr, "%s", vypis_obrazovky().c_str());
    nastav_nahodu(nullptr);
}

void Konzolovy::pis(const std::string &utf8) {
    for (char c : cp852::z_utf8(utf8))
        p.klavesy.push_back(static_cast<unsigned char>(c));
}

std::string vypis_obrazovky() {
    std::string s = "+--------------------------------------------------------------------------------+\n";
    for (int y = 1; y <= Konzole::vyska; ++y)
        s += "|" + kon.radek(y) + "|\n";
    return s + "+--------------------------------------------------------------------------------+\n";
}
