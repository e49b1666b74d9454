// Character classes the way the console game treats them: only the ASCII letters have a
// case, and white space is the six characters of the C locale.
#pragma once

constexpr int velke(int k) {
    return (k >= 'a' && k <= 'z') ? k - 'a' + 'A' : k;
}
constexpr int male(int k) {
    return (k >= 'A' && k <= 'Z') ? k - 'A' + 'a' : k;
}
constexpr bool bila(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
