// Character classes the way the console game treats them: only the ASCII letters have a
// case, and white space is the six characters of the C locale.
#pragma once

#include <string_view>

constexpr int velke(int k) {
    return (k >= 'a' && k <= 'z') ? k - 'a' + 'A' : k;
}
constexpr int male(int k) {
    return (k >= 'A' && k <= 'Z') ? k - 'A' + 'a' : k;
}
constexpr bool bila(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
// Two texts equal but for the case of their ASCII letters, as stricmp compares them.
constexpr bool stejne_bez_velikosti(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (male(static_cast<unsigned char>(a[k])) != male(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}
