// The real program in a pseudo-terminal: every signal that ends it gives the terminal back
// first and ends it as that signal; keys never end it; the terminal's description and the
// locale decide the bytes it sends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pty_beh.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

using pty_beh::Beh;

const std::string menu = "[ESC] Konec";
const std::string xterm_obnova =
    "\x1b(B\x1b[m\x1b[2 q\x1b[?12l\x1b[?25h\x1b[?1049l\x1b[23;0;0t"; // sgr0 Se cnorm rmcup

bool surovy(const termios &t) {
    return !(t.c_lflag & ICANON) && !(t.c_lflag & ECHO);
}
bool puvodni(const termios &t) {
    return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

// Whether this machine keeps core dumps where a dying process can be seen to leave one.
bool jadra_videt() {
#if defined(__SANITIZE_ADDRESS__)
    return false; // AddressSanitizer turns core dumps off
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#endif
#endif
    std::ifstream f("/proc/sys/kernel/core_pattern");
    std::string vzor;
    std::getline(f, vzor);
    rlimit r{};
    getrlimit(RLIMIT_CORE, &r);
    return !vzor.empty() && vzor[0] != '|' && r.rlim_max != 0;
}

struct Signal {
    int cislo;
    const char *jmeno;
    bool jadro; // the default action dumps core
};

void PrintTo(const Signal &s, std::ostream *o) {
    *o << "SIG" << s.jmeno;
}

std::vector<Signal> smrtelne() {
    std::vector<Signal> v = {
        {SIGHUP, "HUP", false},   {SIGINT, "INT", false},   {SIGQUIT, "QUIT", true},
        {SIGILL, "ILL", true},    {SIGTRAP, "TRAP", true},  {SIGABRT, "ABRT", true},
        {SIGBUS, "BUS", true},    {SIGFPE, "FPE", true},    {SIGUSR1, "USR1", false},
        {SIGSEGV, "SEGV", true},  {SIGUSR2, "USR2", false}, {SIGPIPE, "PIPE", false},
        {SIGALRM, "ALRM", false}, {SIGTERM, "TERM", false}, {SIGSTKFLT, "STKFLT", false},
        {SIGXCPU, "XCPU", true},  {SIGXFSZ, "XFSZ", true},  {SIGVTALRM, "VTALRM", false},
        {SIGPROF, "PROF", false}, {SIGIO, "IO", false},     {SIGPWR, "PWR", false},
        {SIGSYS, "SYS", true},
    };
    v.push_back({SIGRTMIN, "RTMIN", false});
    v.push_back({SIGRTMAX, "RTMAX", false});
    return v;
}

class SmrtelnySignal : public ::testing::TestWithParam<Signal> {};
} // namespace

TEST_P(SmrtelnySignal, ObnoviTerminalAKonciTimtoSignalem) {
    const Signal &s = GetParam();
    Beh b;
    ASSERT_TRUE(b.cekej_na(menu)) << b.vystup;
    ASSERT_TRUE(surovy(b.rezim()));
    std::size_t pred = b.vystup.size();
    kill(b.pid(), s.cislo);
    auto stav = b.konec();
    ASSERT_TRUE(stav.has_value()) << "the program did not end";
    ASSERT_TRUE(WIFSIGNALED(*stav)) << "exit status " << *stav;
    EXPECT_EQ(WTERMSIG(*stav), s.cislo);
    if (jadra_videt()) {
        EXPECT_EQ(WCOREDUMP(*stav) != 0, s.jadro);
    }
    EXPECT_TRUE(puvodni(b.rezim())) << "icanon and echo are not back";
    EXPECT_NE(b.vystup.find(xterm_obnova, pred), std::string::npos)
        << "the alternate screen was not left";
}

INSTANTIATE_TEST_SUITE_P(Signaly, SmrtelnySignal, ::testing::ValuesIn(smrtelne()),
                         [](const auto &i) { return std::string(i.param.jmeno); });

// A signal ignored by whoever started the game (nohup ignores SIGHUP) stays ignored.
TEST(Signaly, IgnorovanySignalZustaneIgnorovany) {
    Beh b("xterm-256color", "C.UTF-8", SIGHUP);
    ASSERT_TRUE(b.cekej_na(menu));
    kill(b.pid(), SIGHUP);
    b.pockej(300ms);
    EXPECT_TRUE(b.zije());
    kill(b.pid(), SIGTERM);
    auto stav = b.konec();
    ASSERT_TRUE(stav && WIFSIGNALED(*stav));
    EXPECT_EQ(WTERMSIG(*stav), SIGTERM);
}

// Without job control a Ctrl-Z stops nothing, but its handler has the original modes (with
// Ctrl-\ as the quit key) back for a moment: a pasted burst of both must not end the game.
TEST(Signaly, CtrlZACtrlZpetneLomitkoVJedneDavceHruNeukonci) {
    Beh b;
    ASSERT_TRUE(b.cekej_na(menu));
    std::string davka;
    for (int i = 0; i < 40; ++i)
        davka += "\x1a\x1c";
    for (int i = 0; i < 10 && b.zije(); ++i) {
        b.posli(davka);
        b.pockej(30ms);
    }
    // the driver's own way of raising Ctrl-\'s signal, whatever the modes are
    ioctl(b.master(), TIOCSIG, SIGQUIT);
    b.pockej(300ms);
    ASSERT_TRUE(b.zije()) << "a key sequence ended the game";
    EXPECT_TRUE(surovy(b.rezim()));
    std::size_t pred = b.vystup.size();
    b.posli("\x1b[B"); // the game still answers keys
    EXPECT_TRUE(b.cekej_na("\x1b[", pred));
    kill(b.pid(), SIGQUIT); // sent by a user, it ends the game like any other signal
    auto stav = b.konec();
    ASSERT_TRUE(stav && WIFSIGNALED(*stav));
    EXPECT_EQ(WTERMSIG(*stav), SIGQUIT);
    EXPECT_TRUE(puvodni(b.rezim()));
}

TEST(Signaly, TerminalBezAdresovaniKurzoruDostaneZpravuAKod1) {
    for (const char *term : {"dumb", "no-such-terminal", static_cast<const char *>(nullptr)}) {
        Beh b(term);
        auto stav = b.konec();
        ASSERT_TRUE(stav.has_value());
        EXPECT_TRUE(WIFEXITED(*stav) && WEXITSTATUS(*stav) == 1) << *stav;
        EXPECT_EQ(b.vystup.rfind("vorak: ", 0), 0u) << b.vystup;
        EXPECT_EQ(b.vystup.find('\x1b'), std::string::npos) << "escapes sent: " << b.vystup;
        EXPECT_TRUE(puvodni(b.rezim()));
    }
}

TEST(Signaly, PopisTerminaluALocaleRozhodujiOBajtech) {
    {
        Beh b("xterm", "C");
        ASSERT_TRUE(b.cekej_na(menu));
        b.pockej(200ms);
        EXPECT_NE(b.vystup.find("\x1b(0lqqqqq"), std::string::npos) << "xterm's line drawing";
        EXPECT_NE(b.vystup.find("TEXTOVA HRA VORAK"), std::string::npos);
        for (unsigned char c : b.vystup)
            ASSERT_LT(c, 0x80) << "a byte a plain ASCII terminal cannot show";
    }
    {
        Beh b("linux", "C.UTF-8");
        ASSERT_TRUE(b.cekej_na(menu));
        b.pockej(200ms);
        EXPECT_NE(b.vystup.find("╔═══"), std::string::npos);
        EXPECT_EQ(b.vystup.find("\x1b[?1049h"), std::string::npos) << "no alternate screen there";
        EXPECT_EQ(b.vystup.find(" q"), std::string::npos) << "no cursor shape sequence there";
    }
}
