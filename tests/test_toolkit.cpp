#include "pomocne.h"

class Toolkit : public Konzolovy {};

TEST_F(Toolkit, ZacatekProgramu) {
    EXPECT_EQ(std::string("ÁČ"_k).size(), 2u);
}
