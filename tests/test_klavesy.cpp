// The key decoder: terminal bytes in, console key codes out; and the queue the platforms
// take the keys from.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fronta_klaves.h"
#include "hodiny.h"
#include "klavesy.h"

namespace {
namespace k = klavesa;

// Empties the queue as it reads it, so a second check on the same decoder sees only the codes that
// came after the first.
std::vector<int> vezmi(DekoderKlaves &d) {
    std::vector<int> v(d.klavesy.begin(), d.klavesy.end());
    d.klavesy.clear();
    return v;
}

// Bytes arriving at once, then long enough silence for a pending Esc to count.
std::vector<int> dekoduj(const std::string &bajty) {
    // Times are given by hand in milliseconds, so no test sleeps. The bytes come at 1000 and the
    // clock then moves to 1200, the moment a lone Esc stops waiting for more and becomes a key;
    // without that call the row "Esc sam" would yield nothing.
    DekoderKlaves d;
    d.bajty(bajty, 1000);
    d.cas(1000 + DekoderKlaves::cekani_esc_ms);
    return vezmi(d);
}
} // namespace

TEST(Klavesy, TabulkaSekvenci) {
    struct Pripad {
        const char *popis;
        std::string bajty;
        std::vector<int> kody;
    };
    // A special key gives two codes, k::rozsirena and then its own, so one arrow fills two places
    // in kody. Accented letters are single code page 852 values, such as 253 for ř. Rows whose
    // sequence must give no key end in a plain x: getting just 'x' shows that the sequence was
    // swallowed whole and nothing after it was lost. The zero-byte row states its length, as a C
    // string would end at that byte.
    const std::vector<Pripad> pripady = {
        {"ASCII", "aZ5 ", {'a', 'Z', '5', ' '}},
        {"Enter CR", "\r", {k::enter}},
        {"Enter LF", "\n", {k::enter}},
        {"Backspace 127", "\x7f", {k::backspace}},
        {"Backspace 8", "\b", {k::backspace}},
        {"Tab", "\t", {9}},
        {"nahoru CSI", "\x1b[A", {k::rozsirena, k::nahoru}},
        {"dolu CSI", "\x1b[B", {k::rozsirena, k::dolu}},
        {"vpravo CSI", "\x1b[C", {k::rozsirena, k::vpravo}},
        {"vlevo CSI", "\x1b[D", {k::rozsirena, k::vlevo}},
        {"nahoru SS3", "\x1bOA", {k::rozsirena, k::nahoru}},
        {"dolu SS3", "\x1bOB", {k::rozsirena, k::dolu}},
        {"vpravo SS3", "\x1bOC", {k::rozsirena, k::vpravo}},
        {"vlevo SS3", "\x1bOD", {k::rozsirena, k::vlevo}},
        {"Home, End CSI", "\x1b[H\x1b[F", {k::rozsirena, k::home, k::rozsirena, k::end}},
        {"Home, End SS3", "\x1bOH\x1bOF", {k::rozsirena, k::home, k::rozsirena, k::end}},
        {"Home, End vlnovkou",
         "\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
         {k::rozsirena, k::home, k::rozsirena, k::end, k::rozsirena, k::home, k::rozsirena,
          k::end}},
        {"Insert, Delete, PgUp, PgDn",
         "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
         {k::rozsirena, k::insert, k::rozsirena, k::del, k::rozsirena, k::pgup, k::rozsirena,
          k::pgdn}},
        {"F1-F4 SS3",
         "\x1bOP\x1bOQ\x1bOR\x1bOS",
         {k::rozsirena, k::f1, k::rozsirena, k::f1 + 1, k::rozsirena, k::f1 + 2, k::rozsirena,
          k::f1 + 3}},
        {"F1, F5, F6, F10 vlnovkou",
         "\x1b[11~\x1b[15~\x1b[17~\x1b[21~",
         {k::rozsirena, k::f1, k::rozsirena, k::f1 + 4, k::rozsirena, k::f1 + 5, k::rozsirena,
          k::f1 + 9}},
        {"F1, F5 konzole Linuxu", "\x1b[[A\x1b[[E", {k::rozsirena, k::f1, k::rozsirena, k::f1 + 4}},
        {"Esc sam", "\x1b", {k::esc}},
        {"Esc dvakrat", "\x1b\x1b", {k::esc, k::esc}},
        {"sipka s modifikatorem", "\x1b[1;5Ax", {'x'}},
        {"Shift-Tab", "\x1b[Zx", {'x'}},
        {"F11, F12 a nezname vlnovky", "\x1b[23~\x1b[24~\x1b[99~\x1b[3;2~x", {'x'}},
        {"SGR mys", "\x1b[<0;12;5Mx", {'x'}},
        {"X10 mys", "\x1b[M !!x", {'x'}},
        {"vlozeni v zavorkach", "\x1b[200~ab\x1b[201~", {'a', 'b'}},
        {"OSC ukonceny BEL", "\x1b]11;rgb:0000/0000/0000\ax", {'x'}},
        {"OSC ukonceny ST", "\x1b]0;titul\x1b\\x", {'x'}},
        {"Esc a pismeno", "\x1bkx", {k::esc, 'k', 'x'}},
        {"Esc a Enter", "\x1b\r", {k::esc, k::enter}},
        {"Esc a cesky znak", "\x1b\xc5\x99", {k::esc, 253}},
        {"Esc, Esc a pismeno", "\x1b\x1bn", {k::esc, k::esc, 'n'}},
        {"klavesnice Enter", "\x1bOM", {k::enter}},
        {"klavesnice cislice", "\x1bOp\x1bOq\x1bOu\x1bOy", {'0', '1', '5', '9'}},
        {"klavesnice operatory", "\x1bOj\x1bOk\x1bOl\x1bOm\x1bOn\x1bOo\x1bOX",
         {'*', '+', ',', '-', '.', '/', '='}},
        {"cesky UTF-8", "ř", {253}},
        {"ceska slova", "Čáž", {172, 160, 167}},
        {"znak mimo 852", "€x☃", {'x'}},
        {"rozbity UTF-8", "\xc5x\xa0y", {'x', 'y'}},
        {"nulovy bajt", std::string("\0x", 2), {'x'}},
    };
    for (const auto &p : pripady)
        EXPECT_EQ(dekoduj(p.bajty), p.kody) << p.popis;
}

TEST(Klavesy, CtrlLJeZadostOPrekresleniNeKlavesa) {
    DekoderKlaves d;
    // The hex escape stops before x, which is no hex digit, so these are two bytes: 0x0C sets the
    // flag and only x reaches the queue.
    d.bajty("\x0cx", 0);
    EXPECT_TRUE(d.prekreslit);
    EXPECT_EQ(vezmi(d), (std::vector<int>{'x'}));
}

TEST(Klavesy, EscCekaDveStaMilisekundNaDalsiBajt) {
    DekoderKlaves d;
    d.bajty("\x1b", 1000);
    // termin() is an absolute time, 1000 + 200, and -1 once nothing is waiting. The limit is
    // inclusive: at 1199 the Esc is still held, at 1200 it is a key.
    EXPECT_EQ(d.termin(), 1200);
    d.cas(1199);
    EXPECT_TRUE(d.klavesy.empty());
    d.cas(1200);
    EXPECT_EQ(vezmi(d), (std::vector<int>{k::esc}));
    EXPECT_EQ(d.termin(), -1);
}

// A slow link splits one key anywhere; up to 150 ms between its pieces it stays one key.
TEST(Klavesy, SekvenceRozdelenaAz150MilisekundJeJednaKlavesa) {
    struct Pripad {
        std::vector<std::string> kusy;
        std::vector<int> kody;
    };
    const std::vector<Pripad> pripady = {
        {{"\x1b", "[B"}, {k::rozsirena, k::dolu}},
        {{"\x1b", "[A"}, {k::rozsirena, k::nahoru}},
        {{"\x1b[", "B"}, {k::rozsirena, k::dolu}},
        {{"\x1b", "[", "B"}, {k::rozsirena, k::dolu}},
        {{"\x1b", "O", "P"}, {k::rozsirena, k::f1}},
        {{"\x1b[2", "1~"}, {k::rozsirena, k::f1 + 9}},
    };
    // With 150 ms gaps the three-piece rows arrive at 1000, 1150 and 1300. That is 300 ms in all,
    // longer than one wait, so they pass only because each piece starts the wait anew: the last
    // comes before 1150 + 200 = 1350.
    for (int mezera : {1, 60, 150}) {
        for (const auto &p : pripady) {
            DekoderKlaves d;
            std::int64_t t = 1000;
            for (const auto &kus : p.kusy) {
                d.cas(t); // the wait loop wakes as the piece comes
                d.bajty(kus, t);
                t += mezera;
            }
            // t already stands one gap past the last piece, so anything still pending has expired
            // by now and would show as a wrong code.
            d.cas(t + DekoderKlaves::cekani_esc_ms);
            EXPECT_EQ(vezmi(d), p.kody) << p.kusy[0] << " " << mezera << " ms";
        }
    }
}

// Esc and then a key typed within the wait: both arrive, the Esc first; never one dropped.
TEST(Klavesy, EscAKlavesaBehemCekaniJsouObe) {
    struct Pripad {
        std::string po_esc;
        std::vector<int> kody;
    };
    // None of these bytes can continue a sequence after Esc, as [ or O would, so the held Esc must
    // be released before the new key.
    const std::vector<Pripad> pripady = {
        {"n", {k::esc, 'n'}},
        {"y", {k::esc, 'y'}},
        {"\r", {k::esc, k::enter}},
        {"\x7f", {k::esc, k::backspace}},
        {"\xc3\xa1", {k::esc, 160}}, // á
        {"\x1b", {k::esc, k::esc}},
    };
    // 199 is the last millisecond at which the first Esc is still pending, so there the second
    // byte has to release it, not the clock.
    for (int za : {10, 150, 199}) {
        for (const auto &p : pripady) {
            DekoderKlaves d;
            d.bajty("\x1b", 1000);
            d.cas(1000 + za);
            d.bajty(p.po_esc, 1000 + za);
            // Needed for the row with a second Esc, which starts a wait of its own from 1000 + za.
            d.cas(1000 + za + DekoderKlaves::cekani_esc_ms);
            EXPECT_EQ(vezmi(d), p.kody) << za << " ms";
        }
    }
}

// A multi-byte set's characters come through its converter; the bytes of one are never
// read as the keys their values happen to be (GB18030 writes ř as 81 30 B8 37).
TEST(Klavesy, VicebajtovaSadaSkladaZnakyZBajtu) {
    const std::string r = "\x81\x30\xb8\x37";
    DekoderKlaves d;
    // The converter is handed the bytes gathered so far and answers with a key code or one of the
    // decoder's special results. It knows no ASCII, yet a, b and c must still come out as keys.
    d.vicebajtova_sada([&](std::string_view b) {
        if (b == r)
            return 253;
        // True for a proper beginning of r, such as 81 or 81 30, and asks for another byte. The
        // full match has to be tested first, because r is also a prefix of itself.
        if (r.compare(0, b.size(), b) == 0)
            return DekoderKlaves::neuplny;
        if (b == "\xa1\xa1")
            return DekoderKlaves::mimo_sadu; // a character code page 852 lacks
        return DekoderKlaves::chybny;
    });
    d.bajty("a" + r.substr(0, 2), 1000);
    EXPECT_EQ(d.termin(), -1) << "a character in progress waits";
    // The literals are split because b and c are hex digits and would join the escape before them.
    // The stray 0xFF vanishes without taking c along, and the 0x81 cut short by Enter must not
    // swallow the Enter.
    d.bajty(r.substr(2) + "\xa1\xa1" + "b\xff" + "c\x81\r", 5000);
    EXPECT_EQ(vezmi(d), (std::vector<int>{'a', 253, 'b', 'c', k::enter}));
}

TEST(Klavesy, CekaniBeziOdPoslednihoBajtu) {
    DekoderKlaves d;
    d.bajty("\x1b", 1000);
    d.bajty("[", 1150);
    // The deadline moves from 1200 to 1350, so B at 1340 still completes the arrow; counted from
    // the Esc it would have come too late.
    EXPECT_EQ(d.termin(), 1150 + DekoderKlaves::cekani_esc_ms);
    d.cas(1340);
    d.bajty("B", 1340);
    EXPECT_EQ(vezmi(d), (std::vector<int>{k::rozsirena, k::dolu}));
}

TEST(Klavesy, PozdniBajtPoEscUzJeSamostatnouKlavesou) {
    DekoderKlaves d;
    d.bajty("\x1b", 1000);
    // Arrival exactly at the deadline counts as late, so bajty() has to check the time itself
    // before it takes [ as a continuation.
    d.bajty("[A", 1000 + DekoderKlaves::cekani_esc_ms); // no cas() call in between: the late
                                                        // bytes still see the Esc expire
    EXPECT_EQ(vezmi(d), (std::vector<int>{k::esc, '[', 'A'}));
}

// Esc and then a key that begins a sequence, typed within the wait: no sequence comes of it,
// and when the wait runs out, or a byte no terminal would send inside one comes, the Esc and
// every byte after it are keys; none is dropped.
TEST(Klavesy, NedokoncenaSekvenceJeEscAJejiBajty) {
    struct Pripad {
        std::string po_esc;
        std::vector<int> kody;
    };
    const std::vector<Pripad> pripady = {
        {"O", {k::esc, 'O'}},
        {"[", {k::esc, '['}},
        {"[12", {k::esc, '[', '1', '2'}},
        {"[1;", {k::esc, '[', '1', ';'}},
        {"O1", {k::esc, 'O', '1'}},
        {"]", {k::esc, ']'}},
        {"Pab", {k::esc, 'P', 'a', 'b'}},
        {"]a\x1b", {k::esc, ']', 'a', k::esc}},
        {"[[", {k::esc, '[', '['}},
        {"[M!", {k::esc, '[', 'M', '!'}},
        {"O\r", {k::esc, 'O', k::enter}},
        {"[\x7f", {k::esc, '[', k::backspace}},
        {"O\xc5\x99", {k::esc, 'O', 253}},
        {"O\x1b", {k::esc, 'O', k::esc}},
        {"[\x1b[B", {k::esc, '[', k::rozsirena, k::dolu}},
    };
    for (int za : {10, 199}) {
        for (const auto &p : pripady) {
            DekoderKlaves d;
            d.bajty("\x1b", 1000);
            d.cas(1000 + za);
            d.bajty(p.po_esc, 1000 + za);
            d.cas(1000 + za + DekoderKlaves::cekani_esc_ms - 1);
            d.cas(1000 + za + DekoderKlaves::cekani_esc_ms);
            EXPECT_EQ(vezmi(d), p.kody) << "Esc, " << za << " ms, " << p.po_esc;
            EXPECT_EQ(d.termin(), -1);
        }
    }
    // the keys after it come in their order
    DekoderKlaves d;
    d.bajty("\x1b[12", 1000);
    d.bajty("x", 1000 + DekoderKlaves::cekani_esc_ms);
    EXPECT_EQ(vezmi(d), (std::vector<int>{k::esc, '[', '1', '2', 'x'}));
}

// A terminal's unterminated string longer than any typing is dropped, not typed.
TEST(Klavesy, PrilisDlouhyNedokoncenyRetezecSeZahodi) {
    DekoderKlaves d;
    d.bajty("\x1b]" + std::string(1000, 'a'), 1000);
    d.cas(1000 + DekoderKlaves::cekani_esc_ms);
    d.bajty("x", 2000);
    EXPECT_EQ(vezmi(d), (std::vector<int>{'x'}));
}

TEST(Klavesy, ZnakUtf8RozdelenyDoDvouCteniNecekaNaCas) {
    DekoderKlaves d;
    d.bajty("\xc5", 1000);
    // Half a character sets no deadline, unlike a pending Esc. The two bytes join into U+0159, ř,
    // even four seconds apart.
    EXPECT_EQ(d.termin(), -1);
    d.bajty("\x99", 5000);
    EXPECT_EQ(vezmi(d), (std::vector<int>{253}));
}

TEST(Klavesy, JednobajtovaSadaCteKazdyBajtJakoZnak) {
    std::array<int, 128> iso{};
    // The table is indexed by byte value less 128, so 0xF8 is entry 120, and -1 marks a byte with
    // no character. That is why 0xA0 below adds nothing to the result.
    iso.fill(-1);
    iso[0xF8 - 128] = 253; // ř in ISO-8859-2
    iso[0xE8 - 128] = 159; // č
    DekoderKlaves d;
    d.jednobajtova_sada(iso);
    d.bajty("\xf8x\xe8\xa0\x1b[B", 0); // no UTF-8 here: 0xE8 is not a lead byte
    // Escape sequences are still decoded beside a single-byte set: the closing 0, 80 is the down
    // arrow, k::rozsirena and k::dolu written as plain numbers.
    EXPECT_EQ(vezmi(d), (std::vector<int>{253, 'x', 159, 0, 80}));
    EXPECT_EQ(d.termin(), -1);
}

// The queue both platforms take keys from: keys there are taken without drawing or waiting;
// with none, the picture is drawn and the wait lasts for ever unless an unfinished sequence
// must time out into keys, which a wait for ever would never let happen.
TEST(FrontaKlaves, CekaNaKlavesuJenDokudSekvenceNevyprsi) {
    FrontaKlaves f;
    std::vector<std::string> deje;
    int vstup = 0;
    auto vykresli = [&] { deje.push_back("kresba"); };
    auto cekej = [&](int ms) {
        deje.push_back(ms < 0 ? "cekani navzdy" : ms == 0 ? "bez cekani"
                       : ms <= DekoderKlaves::cekani_esc_ms ? "cekani na sekvenci"
                                                            : "cekani dele");
        const std::int64_t t = ted_ms();
        switch (vstup++) {
        case 0: f.dekoder.bajty("a", t); break;        // a key comes while waiting
        case 1: f.dekoder.bajty("\x1b", t); break;     // an Esc that may begin a sequence
        case 2: f.dekoder.cas(t + DekoderKlaves::cekani_esc_ms); break; // and stays alone
        default: break;
        }
    };
    EXPECT_EQ(f.vezmi(vykresli, cekej), 'a');
    EXPECT_EQ(f.vezmi(vykresli, cekej), k::esc);
    EXPECT_EQ(deje, (std::vector<std::string>{"kresba", "cekani navzdy", "kresba",
                                              "cekani navzdy", "kresba", "cekani na sekvenci"}));

    deje.clear();
    f.dekoder.bajty("\x1b[A", ted_ms());
    EXPECT_TRUE(f.je_klavesa(cekej));
    EXPECT_EQ(f.vezmi(vykresli, cekej), k::rozsirena);
    EXPECT_EQ(f.vezmi(vykresli, cekej), k::nahoru);
    EXPECT_TRUE(deje.empty()) << "keys that are there are taken at once";

    EXPECT_FALSE(f.je_klavesa(cekej));
    EXPECT_EQ(deje, std::vector<std::string>{"bez cekani"});
}
