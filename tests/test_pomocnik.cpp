// The shared hall of fame's helper: its two messages read like any outside input, the files
// it refuses, what a hostile caller can hand it on its socket, a lock held by someone else,
// the game's messages for its answers, and an installed tree whose shared folder is not there.
// The helper is the tests' one (vorak_tabulka_zkouska), whose shared folder is the directory
// it is started in.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <memory>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "formaty.h"
#include "hrac.h"
#include "pomocne.h"
#include "predani.h"
#include "pty_beh.h"
#include "soubory.h"
#include "mesta.h"
#include "overeni_zapisu.h"
#include "shell.h"
#include "ukladani.h"
#include "zaznamy.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using predani::Vysledek;
using Hodiny = std::chrono::steady_clock;

const std::string tabulka = "A\n50 1 \nB\n40 1 \nC\n30 1 \nD\n20 1 \nE\n10 1 \n";

predani::Zadost vstup(std::string jmeno, i32 prachy, int obtiznost = 2) {
    predani::Zadost z;
    z.ukon = predani::Ukon::zapis;
    z.jmeno = std::move(jmeno);
    z.prachy = prachy;
    z.obtiznost = obtiznost;
    return z;
}

std::string zadost(const std::string &telo) {
    return "vorak-tabulka 2\n" + telo + "konec\n";
}

// --- The messages ---

TEST(ZpravaPomocnika, ZadostJenPresneJakJiHraPise) {
    struct Pripad {
        const char *popis;
        std::string zprava;
        bool plati;
        std::string jmeno = {};
        i32 prachy = 0;
        std::string zaznam = {};
    } pripady[] = {
        {"view", zadost("cteni\n"), true},
        {"entry", zadost("zapis\njmeno=Wang Li\nprachy=5000\nobtiznost=3\nzaznam=6\nkonec\n"), true,
         "Wang Li", 5000, "konec\n"},
        {"empty name", zadost("zapis\njmeno=\nprachy=1\nobtiznost=1\nzaznam=0\n"), true, "", 1},
        {"21 bytes of code page 852",
         zadost("zapis\njmeno=" + std::string(21, '\xA0') + "\nprachy=1\nobtiznost=1\nzaznam=0\n"),
         true, std::string(21, '\xA0'), 1},
        {"least worth", zadost("zapis\njmeno=X\nprachy=-2147483648\nobtiznost=0\nzaznam=0\n"), true,
         "X", INT32_MIN},
        {"most worth", zadost("zapis\njmeno=X\nprachy=2147483647\nobtiznost=2\nzaznam=0\n"), true,
         "X", INT32_MAX},
        {"a record of any bytes",
         zadost("zapis\njmeno=X\nprachy=1\nobtiznost=1\nzaznam=5\na\nb\x01\xff"), true, "X", 1,
         "a\nb\x01\xff"},
        {"no record", zadost("zapis\njmeno=X\nprachy=1\nobtiznost=1\n"), false},
        {"a record shorter than said", zadost("zapis\njmeno=X\nprachy=1\nobtiznost=1\nzaznam=9\nab"),
         false},
        {"a record longer than said",
         zadost("zapis\njmeno=X\nprachy=1\nobtiznost=1\nzaznam=1\nab"), false},
        {"a record's length with a leading zero",
         zadost("zapis\njmeno=X\nprachy=1\nobtiznost=1\nzaznam=01\na"), false},
        {"a record's length negative", zadost("zapis\njmeno=X\nprachy=1\nobtiznost=1\nzaznam=-1\n"),
         false},
        {"a record past the most",
         zadost("zapis\njmeno=X\nprachy=1\nobtiznost=1\nzaznam=" +
                std::to_string(predani::nejvic_zaznamu + 1) + "\n" +
                std::string(predani::nejvic_zaznamu + 1, 'k')),
         false},
        {"22 bytes", zadost("zapis\njmeno=" + std::string(22, 'x') + "\nprachy=1\nobtiznost=1\n"),
         false},
        {"a control byte", zadost("zapis\njmeno=A\x1b[2J\nprachy=1\nobtiznost=1\n"), false},
        {"DEL", zadost("zapis\njmeno=A\x7f\nprachy=1\nobtiznost=1\n"), false},
        {"past i32", zadost("zapis\njmeno=X\nprachy=2147483648\nobtiznost=1\n"), false},
        {"below i32", zadost("zapis\njmeno=X\nprachy=-2147483649\nobtiznost=1\n"), false},
        {"eleven digits", zadost("zapis\njmeno=X\nprachy=00000000001\nobtiznost=1\n"), false},
        {"leading zero", zadost("zapis\njmeno=X\nprachy=07\nobtiznost=1\n"), false},
        {"plus sign", zadost("zapis\njmeno=X\nprachy=+7\nobtiznost=1\n"), false},
        {"minus zero", zadost("zapis\njmeno=X\nprachy=-0\nobtiznost=1\n"), false},
        {"no worth", zadost("zapis\njmeno=X\nprachy=\nobtiznost=1\n"), false},
        {"blank after the worth", zadost("zapis\njmeno=X\nprachy=7 \nobtiznost=1\n"), false},
        {"difficulty 4", zadost("zapis\njmeno=X\nprachy=7\nobtiznost=4\n"), false},
        {"difficulty 12", zadost("zapis\njmeno=X\nprachy=7\nobtiznost=12\n"), false},
        {"fields swapped", zadost("zapis\nprachy=7\njmeno=X\nobtiznost=1\n"), false},
        {"a field missing", zadost("zapis\njmeno=X\nprachy=7\n"), false},
        {"an unknown line", zadost("zapis\njmeno=X\nprachy=7\nobtiznost=1\nzaznam=0\nhra=1\n"), false},
        {"an unknown request", zadost("smaz\n"), false},
        {"version 1", "vorak-tabulka 1\ncteni\nkonec\n", false},
        {"version 1's entry", "vorak-tabulka 1\nzapis\njmeno=X\nprachy=7\nobtiznost=1\nkonec\n",
         false},
        {"another version", "vorak-tabulka 3\ncteni\nkonec\n", false},
        {"CR LF", "vorak-tabulka 2\r\ncteni\r\nkonec\r\n", false},
        {"no end", "vorak-tabulka 2\ncteni\n", false},
        {"end without LF", "vorak-tabulka 2\ncteni\nkonec", false},
        {"two requests", zadost("cteni\n") + zadost("cteni\n"), false},
        {"a NUL byte", std::string("vorak-tabulka 2\ncteni\0\nkonec\n", 29), false},
        {"nothing", "", false},
        {"too long", zadost("cteni\n") + std::string(predani::nejvic_zadosti, '\n'), false},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        std::optional<predani::Zadost> z = predani::rozeber_zadost(p.zprava);
        ASSERT_EQ(z.has_value(), p.plati);
        if (z && z->ukon == predani::Ukon::zapis) {
            EXPECT_EQ(z->jmeno, p.jmeno);
            EXPECT_EQ(z->prachy, p.prachy);
            EXPECT_EQ(z->zaznam, p.zaznam);
            EXPECT_EQ(predani::zakoduj(*z), p.zprava); // the game writes exactly this
        }
    }
}

TEST(ZpravaPomocnika, OdpovedSeDelkouTabulky) {
    predani::Odpoved o;
    o.vysledek = Vysledek::vstoupil;
    o.tabulka = tabulka;
    std::optional<predani::Odpoved> zpet = predani::rozeber_odpoved(predani::zakoduj(o));
    ASSERT_TRUE(zpet);
    EXPECT_EQ(zpet->vysledek, Vysledek::vstoupil);
    EXPECT_EQ(zpet->tabulka, tabulka);
    o.vysledek = Vysledek::neotevren;
    o.soubor = ".vorak.lock";
    zpet = predani::rozeber_odpoved(predani::zakoduj(o));
    ASSERT_TRUE(zpet);
    EXPECT_EQ(zpet->soubor, ".vorak.lock");
    EXPECT_EQ(zpet->tabulka, ""); // a failure carries no table
    for (Vysledek v : {Vysledek::neovereny, Vysledek::neplatny, Vysledek::dlouhy,
                       Vysledek::jina_verze}) {
        o.vysledek = v;
        o.soubor = "tabulka.dat";
        zpet = predani::rozeber_odpoved(predani::zakoduj(o));
        ASSERT_TRUE(zpet);
        EXPECT_EQ(zpet->vysledek, v);
    }
    for (const std::string &spatna :
         {std::string("vorak-tabulka 2 vstoupil tabulka.dat 5\nA\n1 "), // shorter than said
          std::string("vorak-tabulka 2 vstoupil tabulka.dat 1\nAB"),    // longer
          std::string("vorak-tabulka 2 nezapsan tabulka.dat 1\nA"),     // a table with a failure
          std::string("vorak-tabulka 2 neplatny tabulka.dat 1\nA"),
          std::string("vorak-tabulka 2 nevim tabulka.dat 0\n"),
          std::string("vorak-tabulka 2 neotevren /etc/passwd 0\n"),
          std::string("vorak-tabulka 1 precteno tabulka.dat 0\n"), std::string()}) {
        SCOPED_TRACE(spatna);
        EXPECT_FALSE(predani::rozeber_odpoved(spatna));
    }
}

// --- The helper on the files of a directory of its own ---

class Pomocnik : public Konzolovy {
  protected:
    fs::path puvodni, docasny;

    void SetUp() override {
        Konzolovy::SetUp();
        r.init_screen(2, 0);
        puvodni = fs::current_path();
        char vzor[] = "/tmp/vorak_pomocnik.XXXXXX";
        ASSERT_NE(mkdtemp(vzor), nullptr);
        docasny = vzor;
        fs::current_path(docasny);
        vytvor("tabulka.dat", tabulka);
        vytvor(Zamek::soubor, "");
    }
    void TearDown() override {
        pomocnik_tabulky.clear();
        fs::current_path(puvodni);
        std::error_code e;
        fs::remove_all(docasny, e);
        Konzolovy::TearDown();
    }

    static predani::Odpoved pozadej(const predani::Zadost &z) {
        return predani::pozadej(VORAK_POMOCNIK_ZKOUSKA, z);
    }
    // The table and its lock as the package made them and honest games left them.
    void nedotceno() {
        EXPECT_EQ(soubor("tabulka.dat"), tabulka);
        EXPECT_EQ(soubor(Zamek::soubor), "");
        EXPECT_EQ(adresar(), (std::set<std::string>{"tabulka.dat"})); // and the lock
    }
};

TEST_F(Pomocnik, ZapiseHruKteraPatriDoTabulky) {
    predani::Odpoved o = pozadej(vstup("Wang", 10)); // equal to the fifth: not in
    EXPECT_EQ(o.vysledek, Vysledek::nevstoupil);
    EXPECT_EQ(o.tabulka, tabulka);
    nedotceno();
    o = pozadej(vstup("Wang Li z Honkongu 123", 45)); // 22 bytes: the table keeps 20
    const std::string nova =
        "A\n50 1 \nWang Li z Honkongu 1\n45 2 \nB\n40 1 \nC\n30 1 \nD\n20 1 \n";
    EXPECT_EQ(o.vysledek, Vysledek::chybna_zadost); // the game never sends more than 21
    o = pozadej(vstup("Wang Li z Honkongu 12", 45));
    EXPECT_EQ(o.vysledek, Vysledek::vstoupil);
    EXPECT_EQ(o.tabulka, nova);
    EXPECT_EQ(soubor("tabulka.dat"), nova);
    EXPECT_EQ(soubor(Zamek::soubor), "");
    o = pozadej(predani::Zadost{});
    EXPECT_EQ(o.vysledek, Vysledek::precteno);
    EXPECT_EQ(o.tabulka, nova);
    EXPECT_EQ(predani::pozadej("/neni/takovy/pomocnik", vstup("X", 100)).vysledek,
              Vysledek::bez_pomocnika);
    vytvor("tabulka.dat", "A\x01\n5 1 \n");
    EXPECT_EQ(pozadej(vstup("X", 100)).vysledek, Vysledek::poskozen);
    EXPECT_EQ(soubor("tabulka.dat"), "A\x01\n5 1 \n");
}

// Only the two files the package made, each a regular file of its own: the helper makes
// nothing (a group-writable folder would get a table of the caller's), follows no link and
// takes no lock that is the table itself.
TEST_F(Pomocnik, BereJenDvaRuzneSouboryBalicku) {
    struct Pripad {
        const char *popis;
        std::function<void()> priprav;
        const char *soubor; // the file the answer names
    } pripady[] = {
        {"no table", [] { fs::remove("tabulka.dat"); }, "tabulka.dat"},
        {"no lock", [] { fs::remove(Zamek::soubor); }, ".vorak.lock"},
        {"the lock a hard link of the table",
         [] {
             fs::remove(Zamek::soubor);
             fs::create_hard_link("tabulka.dat", Zamek::soubor);
         },
         ".vorak.lock"},
        {"the table a link",
         [] {
             fs::remove("tabulka.dat");
             fs::create_symlink("jinam", "tabulka.dat");
         },
         "tabulka.dat"},
        {"the table a FIFO",
         [] {
             fs::remove("tabulka.dat");
             mkfifo("tabulka.dat", 0666);
         },
         "tabulka.dat"},
        {"the lock a FIFO",
         [] {
             fs::remove(Zamek::soubor);
             mkfifo(Zamek::soubor, 0666);
         },
         ".vorak.lock"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        fs::remove("tabulka.dat");
        vytvor("tabulka.dat", tabulka);
        fs::remove(Zamek::soubor);
        vytvor(Zamek::soubor, "");
        p.priprav();
        const std::set<std::string> pred = adresar();
        for (const predani::Zadost &z : {vstup("Wang", 1000), predani::Zadost{}}) {
            predani::Odpoved o = pozadej(z);
            EXPECT_EQ(o.vysledek, Vysledek::neotevren);
            EXPECT_EQ(o.soubor, p.soubor);
        }
        EXPECT_EQ(adresar(), pred);
        if (fs::is_regular_file(fs::symlink_status("tabulka.dat"))) {
            EXPECT_EQ(soubor("tabulka.dat"), tabulka);
        }
    }
}

// How the helper ended, and how long it took.
struct Konec {
    int stav = -1;
    Hodiny::duration trvani{};
};

// The tests' helper started by hand as a hostile caller would: `kanal` as its descriptor 3
// (none when -1), and SIGALRM blocked when asked.
Konec spust_pomocnika(int kanal, bool blokuj_alarm = false,
                      const char *program = VORAK_POMOCNIK_ZKOUSKA) {
    const Hodiny::time_point zacatek = Hodiny::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (kanal < 0)
            close(predani::kanal);
        else if (kanal != predani::kanal)
            dup2(kanal, predani::kanal);
        else
            fcntl(kanal, F_SETFD, 0);
        if (blokuj_alarm) {
            sigset_t m;
            sigemptyset(&m);
            sigaddset(&m, SIGALRM);
            sigprocmask(SIG_BLOCK, &m, nullptr);
        }
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    // A helper that hangs is ended after 10 s, and the test fails on the time.
    Konec k;
    while (waitpid(pid, &k.stav, WNOHANG) == 0) {
        if (Hodiny::now() - zacatek > 10s)
            kill(pid, SIGKILL);
        usleep(10000);
    }
    k.trvani = Hodiny::now() - zacatek;
    return k;
}

std::string precti_vse(int fd) {
    std::string s;
    char blok[4096];
    for (ssize_t n; (n = read(fd, blok, sizeof blok)) > 0;)
        s.append(blok, static_cast<std::size_t>(n));
    return s;
}

// Whatever the caller hands the helper on its descriptor, it waits a bounded time, writes
// nothing of it into the shared files, and answers that the request was wrong.
TEST_F(Pomocnik, NepratelskyVstupNicNezmeni) {
    struct Pripad {
        const char *popis;
        std::string zprava;
        bool zavrit = true; // the caller ends its message
    } pripady[] = {
        {"garbage", std::string("\0\xff\x1b[2J garbage\n", 14)},
        {"oversized",
         zadost("zapis\njmeno=" + std::string(2 << 20, 'x') + "\nprachy=1\nobtiznost=1\n")},
        {"a table for a name", zadost("zapis\njmeno=X\n99 3 \nprachy=99\nobtiznost=3\n")},
        {"a line end in the worth", zadost("zapis\njmeno=X\nprachy=9\n9\nobtiznost=3\n")},
        {"never ended", zadost("zapis\njmeno=X\nprachy=99\nobtiznost=3\n"), false},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        int s[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s), 0);
        // What the socket's buffer does not take is offered for as long as the helper reads.
        pid_t pisar = fork();
        if (pisar == 0) {
            close(s[1]);
            for (std::size_t n = 0; n < p.zprava.size();) {
                ssize_t w = send(s[0], p.zprava.data() + n, p.zprava.size() - n, MSG_NOSIGNAL);
                if (w <= 0)
                    break;
                n += static_cast<std::size_t>(w);
            }
            if (p.zavrit)
                shutdown(s[0], SHUT_WR);
            else
                sleep(5); // holds its end open
            std::string odpoved = precti_vse(s[0]);
            _exit(odpoved.rfind("vorak-tabulka 2 chybna_zadost tabulka.dat 0\n", 0) == 0 ? 0 : 1);
        }
        Konec k = spust_pomocnika(s[1]);
        close(s[0]);
        close(s[1]);
        int st = 0;
        if (!p.zavrit)
            kill(pisar, SIGKILL);
        waitpid(pisar, &st, 0);
        EXPECT_TRUE(WIFEXITED(k.stav) && WEXITSTATUS(k.stav) == 1) << k.stav;
        EXPECT_LT(k.trvani, 3s);
        if (p.zavrit) {
            EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "no answer of a wrong request";
        }
        nedotceno();
    }
}

// Without its descriptor 3 the helper would open the table there and take it for the socket:
// it ends before it opens anything.
TEST_F(Pomocnik, BezKanaluNicNeotevre) {
    Konec k = spust_pomocnika(-1);
    EXPECT_TRUE(WIFEXITED(k.stav) && WEXITSTATUS(k.stav) == 1) << k.stav;
    nedotceno();
    // A descriptor of the table itself, read only, as anybody may open it.
    int fd = open("tabulka.dat", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    k = spust_pomocnika(fd);
    close(fd);
    EXPECT_LT(k.trvani, 3s);
    nedotceno();
}

// Someone else holds the lock (only the helper can, but it may be stopped or slow): an entry
// gives up within the helper's wait and says the files are taken, unless it would not have
// entered anyway; a view reads the table
// without the lock, and shows what a whole record in the lock file holds, the table as the
// write under way will leave it. A caller who blocked SIGALRM changes none of it.
TEST_F(Pomocnik, CiziZamekNecekaDlouho) {
    int drzi = open(Zamek::soubor, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(drzi, 0);
    ASSERT_EQ(flock(drzi, LOCK_EX), 0);

    Hodiny::time_point zacatek = Hodiny::now();
    predani::Odpoved o = pozadej(vstup("Wang", 1000));
    Hodiny::duration trvani = Hodiny::now() - zacatek;
    EXPECT_EQ(o.vysledek, Vysledek::obsazen);
    EXPECT_GE(trvani, std::chrono::milliseconds(predani::cekani_zapisu_ms));
    EXPECT_LT(trvani, 2500ms);

    o = pozadej(vstup("Wang", 10)); // would not enter: told so, as that writes nothing
    EXPECT_EQ(o.vysledek, Vysledek::nevstoupil);
    EXPECT_EQ(o.tabulka, tabulka);

    zacatek = Hodiny::now();
    o = pozadej(predani::Zadost{});
    EXPECT_LT(Hodiny::now() - zacatek, 1s);
    EXPECT_EQ(o.vysledek, Vysledek::precteno);
    EXPECT_EQ(o.tabulka, tabulka);

    // A write under way: its record whole in the lock file, the table not yet written.
    const std::string nova = "N\n99 3 \n" + tabulka;
    pid_t pid = fork();
    if (pid == 0) { // writes the record and dies before the table is touched
        SdilenaTabulka t;
        t.tabulka = open("tabulka.dat", O_RDWR | O_CLOEXEC);
        t.zamek = open(Zamek::soubor, O_RDWR | O_CLOEXEC);
        int kroku = 0;
        zkouska_kroku = [&kroku](Krok k, std::string_view jmeno) {
            if (k == Krok::zapis && jmeno == "tabulka.dat" && ++kroku == 1)
                _exit(0);
            return 0;
        };
        zapis_tabulku(t, nova);
        _exit(1);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    ASSERT_NE(soubor(Zamek::soubor), "");
    o = pozadej(predani::Zadost{});
    EXPECT_EQ(o.vysledek, Vysledek::precteno);
    EXPECT_EQ(o.tabulka, nova);

    int s[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s), 0);
    const std::string z = predani::zakoduj(vstup("Wang", 1000));
    ASSERT_EQ(write(s[0], z.data(), z.size()), static_cast<ssize_t>(z.size()));
    shutdown(s[0], SHUT_WR);
    Konec k = spust_pomocnika(s[1], true);
    EXPECT_LT(k.trvani, 2500ms);
    close(s[1]);
    EXPECT_EQ(precti_vse(s[0]), "vorak-tabulka 2 obsazen tabulka.dat 0\n");
    close(s[0]);
    close(drzi);
}

// --- The game's side ---

// Quitting into the shared table: the helper's answer is the message the player reads, and
// the table screen shows what it gave.
// A game's record as the tests' helper takes it: any bytes.
struct PevnyZaznam : ZaznamyHry {
    Ulozeni pri_ulozeni(Relace &, const std::string &) override { return {}; }
    Nahrani pri_nahrani(Relace &, const std::string &, const std::optional<std::string> &,
                        std::uint32_t) override {
        return Nahrani::neoverena;
    }
    std::string pri_zapisu_vysledku(Relace &) override { return "zaznam\n"; }
};

TEST_F(Pomocnik, HraHlasiOdpovedPomocnika) {
    pomocnik_tabulky = VORAK_POMOCNIK_ZKOUSKA;
    PevnyZaznam zaznam;
    r.zaznamy = &zaznam;
    std::strcpy(hra.jmeno, "Wang Li");
    hra.obtiznost = 3;
    hra.hotovost() = 45;
    dobehni([&] { zapis_do_tabulky(r); });
    EXPECT_EQ(radek(24),
              hlaseni("Gratuluji zapsal jsi se do tabulky nejlepších. Stiskni klávesu SPACE!"));
    EXPECT_EQ(soubor("tabulka.dat"), "A\n50 1 \nWang Li\n45 3 \nB\n40 1 \nC\n30 1 \nD\n20 1 \n");

    kon = Konzole{};
    dobehni(cist_tabulka);
    EXPECT_EQ(okno(6), "2) Wang Li             Velka       45        ");

    kon = Konzole{};
    hra.hotovost() = 20;
    dobehni([&] { zapis_do_tabulky(r); });
    EXPECT_EQ(radek(24), hlaseni("Hra Vorak se s tebou loučí, nezapíšeš se však do tabulky. "
                                 "Stiskni SPACE!"));

    int drzi = open(Zamek::soubor, O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(drzi, LOCK_EX), 0);
    kon = Konzole{};
    hra.hotovost() = 1000;
    dobehni([&] { zapis_do_tabulky(r); });
    EXPECT_EQ(radek(24), hlaseni("Zápis do tabulky se nepodařil. Stiskni klávesu SPACE!"));
    EXPECT_NE(vypis_obrazovky(kon).find("Soubory hry právě používá jiná hra!"), std::string::npos);
    kon = Konzole{};
    dobehni(cist_tabulka); // read without the lock
    EXPECT_EQ(okno(6), "2) Wang Li             Velka       45        ");
    close(drzi);

    // A name longer than an entry holds (a loaded game's may be) enters with its first 20.
    kon = Konzole{};
    std::strcpy(hra.jmeno, "Wang Li z Honkongu 1234");
    hra.hotovost() = 2000;
    dobehni([&] { zapis_do_tabulky(r); });
    EXPECT_EQ(radek(24),
              hlaseni("Gratuluji zapsal jsi se do tabulky nejlepších. Stiskni klávesu SPACE!"));
    EXPECT_EQ(soubor("tabulka.dat").value_or("").substr(0, 29), "Wang Li z Honkongu 1\n2000 3 \n");

    kon = Konzole{};
    fs::remove("tabulka.dat");
    dobehni([&] { zapis_do_tabulky(r); });
    EXPECT_EQ(radek(24), hlaseni("Zápis do tabulky se nepodařil. Stiskni klávesu SPACE!"));
    EXPECT_NE(vypis_obrazovky(kon).find("Soubor tabulka.dat nešel otevřít!"), std::string::npos);
    EXPECT_FALSE(fs::exists("tabulka.dat"));

    // A game played without its record (--bez-zaznamu) is not sent at all.
    vytvor("tabulka.dat", tabulka);
    r.zaznamy = nullptr;
    kon = Konzole{};
    dobehni([&] { zapis_do_tabulky(r); });
    EXPECT_EQ(radek(24), hlaseni("Hra bez záznamu do společné tabulky nevstoupí. Stiskni SPACE!"));
    nedotceno();
}

// --- The helper that replays each entry's record ---



class PrehravajiciPomocnik : public Pomocnik {
  protected:
    void SetUp() override {
        Pomocnik::SetUp();
        adresar_programu = VORAK_ZDROJE "/data";
        pomocnik_tabulky = VORAK_POMOCNIK_PREHRAVAJICI;
    }
    void TearDown() override {
        adresar_programu.clear();
        Pomocnik::TearDown();
    }
    static predani::Odpoved pozadej(const predani::Zadost &z) {
        return predani::pozadej(VORAK_POMOCNIK_PREHRAVAJICI, z);
    }
    static predani::Zadost vstup_hry(const ZaverHry &v, const std::string &zaznam) {
        predani::Zadost z = vstup(v.jmeno.substr(0, 20), static_cast<i32>(v.jmeni), v.obtiznost);
        z.zaznam = zaznam;
        return z;
    }
    // The table holds only `t`, the lock no record, and no file came or went.
    void jen(const std::string &t, const std::set<std::string> &soubory) {
        EXPECT_EQ(soubor("tabulka.dat"), t);
        EXPECT_EQ(soubor(Zamek::soubor), "");
        EXPECT_EQ(adresar(), soubory);
    }
};


// A game played and quit into the shared table enters at the fortune its replay reaches; the
// same record with any other claim, edited, unverified, or none, is refused and the table
// stays as it was.
TEST_F(PrehravajiciPomocnik, ZapiseJenCoZaznamDosahne) {
    const Beh b = hraj_beh(11, nova_hra, {plavba, konec}, true);
    ASSERT_TRUE(b.skoncila);
    ASSERT_TRUE(b.zaznam.zaver);
    ASSERT_GE(b.zaver.jmeni, 50); // it beats the first place
    EXPECT_NE(b.videno.find("Gratuluji zapsal jsi se do tabulky"), std::string::npos);
    const std::string jmeno = b.zaver.jmeno.substr(0, 20);
    const std::string zapsana = jmeno + "\n" + std::to_string(b.zaver.jmeni) + " " +
                                std::to_string(b.zaver.obtiznost) + " \n" +
                                tabulka.substr(0, tabulka.rfind("E\n"));
    const std::optional<std::string> po_hre = soubor("tabulka.dat");
    ASSERT_TRUE(po_hre);
    EXPECT_EQ(*po_hre, zapsana);

    const std::string text = zapis_zaznamu(b.zaznam);
    vytvor("tabulka.dat", tabulka);
    predani::Odpoved o = pozadej(vstup_hry(b.zaver, text));
    EXPECT_EQ(o.vysledek, Vysledek::vstoupil);
    EXPECT_EQ(o.tabulka, zapsana);

    struct Pripad {
        const char *popis;
        predani::Zadost zadost;
        Vysledek vysledek;
    };
    ZaverHry vic = b.zaver;
    vic.jmeni += 100000;
    ZaverHry jine_jmeno = b.zaver;
    jine_jmeno.jmeno = "Podvodnik";
    ZaverHry tezsi = b.zaver;
    tezsi.obtiznost = b.zaver.obtiznost % 3 + 1;
    Zaznam prepsany = b.zaznam; // the claim edited, its digest written again as a forger would
    prepsany.zaver->jmeni += 100000;
    Zaznam neovereny = b.zaznam;
    neovereny.neovereno = 0;
    std::string poskozeny = text; // a byte of the keys changed, the digest left
    poskozeny[poskozeny.find("\nm ") + 25] ^= 1;
    Zaznam bez_vysledku = b.zaznam;
    bez_vysledku.zaver.reset();
    const Pripad pripady[] = {
        {"a fortune the record does not reach", vstup_hry(vic, text), Vysledek::neplatny},
        {"another name", vstup_hry(jine_jmeno, text), Vysledek::neplatny},
        {"another difficulty", vstup_hry(tezsi, text), Vysledek::neplatny},
        {"the record's result edited", vstup_hry(vic, zapis_zaznamu(prepsany)), Vysledek::neplatny},
        {"a key edited", vstup_hry(b.zaver, poskozeny), Vysledek::neplatny},
        {"unverified", vstup_hry(b.zaver, zapis_zaznamu(neovereny)), Vysledek::neovereny},
        {"no result", vstup_hry(b.zaver, zapis_zaznamu(bez_vysledku)), Vysledek::neplatny},
        {"cut short", vstup_hry(b.zaver, text.substr(0, text.size() / 2)), Vysledek::neplatny},
        {"no record", vstup_hry(b.zaver, ""), Vysledek::neplatny},
    };
    const std::set<std::string> soubory = adresar();
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        vytvor("tabulka.dat", tabulka);
        o = pozadej(p.zadost);
        EXPECT_EQ(o.vysledek, p.vysledek);
        EXPECT_EQ(o.tabulka, "");
        jen(tabulka, soubory);
    }

    // The replay itself: what it reached, on the installed town list only, within its time,
    // in a directory of its own that it leaves empty.
    const fs::path mesta = fs::path(VORAK_ZDROJE) / "data/mesta.dat";
    fs::create_directory("docasny");
    const std::string docasny = (fs::current_path() / "docasny").string();
    predani::Prehrano p = over_zapis(text, mesta.c_str(), std::chrono::milliseconds(3000), docasny.c_str());
    EXPECT_EQ(p.vysledek, Vysledek::vstoupil);
    EXPECT_EQ(p.jmeno, b.zaver.jmeno);
    EXPECT_EQ(p.prachy, b.zaver.jmeni);
    EXPECT_EQ(p.obtiznost, b.zaver.obtiznost);
    EXPECT_TRUE(fs::is_empty("docasny"));
    EXPECT_EQ(over_zapis(text, mesta.c_str(), std::chrono::milliseconds(0), docasny.c_str()).vysledek,
              Vysledek::dlouhy);
    std::string jiny = soubor(mesta).value_or("");
    jiny[jiny.find('\n') - 1] ^= 1; // another town list
    vytvor("docasny/jine.dat", jiny);
    EXPECT_EQ(over_zapis(text, (docasny + "/jine.dat").c_str(), std::chrono::milliseconds(3000),
                         docasny.c_str()).vysledek,
              Vysledek::neplatny);
    fs::remove("docasny/jine.dat");
    EXPECT_EQ(over_zapis(text, (docasny + "/neni.dat").c_str()).vysledek, Vysledek::neplatny);
    EXPECT_TRUE(fs::is_empty("docasny"));
    fs::remove("docasny");

    // Version 1 names a worth and no record: refused as such.
    int s[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s), 0);
    const std::string v1 = "vorak-tabulka 1\nzapis\njmeno=X\nprachy=99999\nobtiznost=3\nkonec\n";
    ASSERT_EQ(write(s[0], v1.data(), v1.size()), static_cast<ssize_t>(v1.size()));
    shutdown(s[0], SHUT_WR);
    Konec k = spust_pomocnika(s[1], false, VORAK_POMOCNIK_PREHRAVAJICI);
    close(s[1]);
    EXPECT_EQ(precti_vse(s[0]), "vorak-tabulka 2 jina_verze tabulka.dat 0\n");
    close(s[0]);
    EXPECT_TRUE(WIFEXITED(k.stav) && WEXITSTATUS(k.stav) == 1) << k.stav;
    jen(tabulka, soubory);
}

// A daily voyage keeps its own board: its record, holding as it does, never enters the shared
// table.
TEST_F(PrehravajiciPomocnik, DenniPlavbaDoSpolecneTabulkyNevstoupi) {
    const Beh b = hraj_beh(13, sled('W', 'a', 'n', 'g', klavesa::enter), {konec}, true, 20270101);
    ASSERT_TRUE(b.skoncila);
    ASSERT_TRUE(b.zaznam.zaver);
    ASSERT_EQ(b.zaznam.denni, "2027-01-01");
    const std::set<std::string> soubory = adresar();
    EXPECT_EQ(pozadej(vstup_hry(b.zaver, zapis_zaznamu(b.zaznam))).vysledek, Vysledek::neplatny);
    jen(tabulka, soubory);
}

// A game that went on from a save no record backs (one edited by hand) is told it cannot
// enter, and the table stays.
TEST_F(PrehravajiciPomocnik, NeoverenaHraSeDozviProcNe) {
    std::string hra = soubor(fs::path(VORAK_ZDROJE) / "tests/data/save_znama.dat").value_or("");
    ASSERT_FALSE(hra.empty());
    vytvor("save1.dat", hra);
    vytvor("saves.dat", "Moje\n\n\n\n\n\n\n\n\n\n");
    const Beh b = hraj_beh(12, sled('n', '1', klavesa::enter), {konec}, true);
    ASSERT_TRUE(b.skoncila);
    EXPECT_TRUE(b.zaznam.neovereno);
    EXPECT_NE(b.videno.find("Hra z neověřené uložené hry do tabulky nevstoupí."), std::string::npos);
    EXPECT_EQ(soubor("tabulka.dat"), tabulka);
    EXPECT_EQ(soubor(Zamek::soubor), "");
}

// A lock file of the player's own that is a hard link of another file, or holds something,
// is no lock file the game made: its bits stay.
TEST_F(Pomocnik, ZamekJinehoSouboruNeotevreVsem) {
    fs::remove(Zamek::soubor);
    vytvor("soukromy", "tajne");
    fs::permissions("soukromy", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_hard_link("soukromy", Zamek::soubor);
    {
        Zamek z;
        EXPECT_EQ(z.stav(), Zamek::ziskan);
    }
    EXPECT_EQ(fs::status("soukromy").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    fs::remove(Zamek::soubor);
    fs::copy_file("soukromy", Zamek::soubor);
    fs::permissions(Zamek::soubor, fs::perms::owner_read | fs::perms::owner_write);
    { Zamek z; }
    EXPECT_EQ(fs::status(Zamek::soubor).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    fs::resize_file(Zamek::soubor, 0); // empty, one link: the game's own, opened to everybody
    { Zamek z; }
    EXPECT_EQ(fs::status(Zamek::soubor).permissions(), static_cast<fs::perms>(0666));
}

// An installed tree without the package's shared folder (cmake --install --prefix ~/.local):
// the hall of fame is the player's own, beside their games, and --help says so.
TEST(InstalovanyStrom, BezSdileneSlozkyMaHracTabulkuUSebe) {
    if (fs::exists(VORAK_SIN_SLAVY))
        GTEST_SKIP() << VORAK_SIN_SLAVY << " is there";
    char vzor[] = "/tmp/vorak_strom.XXXXXX";
    ASSERT_NE(mkdtemp(vzor), nullptr);
    const fs::path koren = vzor;
    // The tree as the install lays it out for the configured prefix.
    fs::create_directories(koren / "games");
    fs::create_directories(koren / "share/games/vorak");
    fs::create_directories(koren / "lib/games/vorak");
    fs::create_directories(koren / "data/vorak");
    fs::create_directories(koren / "jinde");
    fs::copy_file(VORAK_PROGRAM, koren / "games/vorak");
    fs::copy_file(VORAK_POMOCNIK_BALICKU, koren / "lib/games/vorak/vorak-tabulka");
    fs::copy_file(fs::path(VORAK_ZDROJE) / "data/mesta.dat", koren / "share/games/vorak/mesta.dat");
    const std::string program = (koren / "games/vorak").string();
    vytvor(koren / "data/vorak/tabulka.dat", "A\n-1 1 \nB\n-2 1 \nC\n-3 1 \nD\n-4 1 \nE\n-5 1 \n");

    FILE *f = popen(("LC_ALL=C.UTF-8 " + program + " --help").c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string napoveda;
    char blok[4096];
    for (std::size_t n; (n = std::fread(blok, 1, sizeof blok, f)) > 0;)
        napoveda.append(blok, n);
    EXPECT_EQ(pclose(f), 0);
    EXPECT_EQ(napoveda.find(VORAK_SIN_SLAVY), std::string::npos) << napoveda;
    EXPECT_NE(napoveda.find("hry i síň slávy do $XDG_DATA_HOME/vorak/"), std::string::npos)
        << napoveda;

    {
        pty_beh::Beh::Volby v;
        v.program = program.c_str();
        v.adresar = koren / "jinde";
        v.prostredi = {{"XDG_DATA_HOME", (koren / "data").string()}};
        pty_beh::Beh b(v);
        ASSERT_TRUE(b.cekej_na("HLAVNI MENU:")) << b.vystup;
        std::size_t od = b.vystup.size();
        b.posli("K"); // a worth of 0 beats the fifth place, -5
        EXPECT_TRUE(b.cekej_na("Gratuluji zapsal jsi se", od)) << b.vystup.substr(od);
    }
    EXPECT_EQ(soubor(koren / "data/vorak/tabulka.dat"),
              "\n0 0 \nA\n-1 1 \nB\n-2 1 \nC\n-3 1 \nD\n-4 1 \n");
    std::error_code e;
    fs::remove_all(koren, e);
}

} // namespace
