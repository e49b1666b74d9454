#include "terminal.h"

#include <ctime>

#include "model.h"

Terminal::Terminal(Konzole &model) : model_(model) {}
Terminal::~Terminal() = default;
bool Terminal::kbhit() { return false; }
int Terminal::getch() { return 27; }
void Terminal::spi() {}
CasDne Terminal::cas_dne() {
    std::time_t t = std::time(nullptr);
    std::tm m{};
    localtime_r(&t, &m);
    return {m.tm_hour, m.tm_min, m.tm_sec};
}
