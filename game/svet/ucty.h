// The monthly accounts: what a voyage costs and what the bank and the loan shark add.
#pragma once

#include "stav.h"

// This month's costs as the departure checks them: naklady_za_lod, naklady_za_bedny,
// mestska_dan1 and their sum naklady_na_plavbu; the interest figures are cleared.
void spocti_naklady(Hra &hra);
// Books the month: the interest goes to the account and the debt, then the costs (the town
// tax taken from cash plus the account with its interest) come off the cash.
void zuctuj_mesic(Hra &hra);
// Interest on a balance: at least koef for any balance from 1$ to 99$, else koef per whole 100$.
i32 urok(i32 castka, int koef);
