/*
 * Borrows the Platforma it is given, which must be set before platforma() is called.
 */
#include "platforma.h"

namespace {
Platforma *aktivni = nullptr;
} // namespace

void nastav_platformu(Platforma *p) {
    aktivni = p;
}
Platforma &platforma() {
    return *aktivni;
}
