// The real program in a pseudo-terminal of 80 x 25, for the tests that run it whole.
#pragma once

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
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pty_beh {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One run of the program on a fresh 80 x 25 pseudo-terminal with its own session (so, as in
// `tmux new-session vorak`, no job control: a stop signal stops nothing).
class Beh {
  public:
    struct Volby {
        const char *program = VORAK_PROGRAM;
        fs::path adresar; // the working directory; empty: a fresh one, removed afterwards
        // Set after TERM and LC_ALL, so an entry for either of them wins over the constructor's
        // argument.
        std::vector<std::pair<std::string, std::string>> prostredi; // more variables
        std::vector<std::string> argumenty;
    };
    explicit Beh(const char *term = "xterm-256color", const char *lc_all = "C.UTF-8",
                 int ignorovany = 0)
        : Beh(Volby{}, term, lc_all, ignorovany) {}
    // `ignorovany` is a signal number the program starts with ignored; 0 matches none, as the loop
    // over signals begins at 1. A null `term` removes TERM from the environment.
    explicit Beh(const Volby &v, const char *term = "xterm-256color",
                 const char *lc_all = "C.UTF-8", int ignorovany = 0) {
        // Decides who owns the directory: an empty path gets a fresh one that the destructor
        // removes, a given one is left in place.
        vlastni_adresar_ = v.adresar.empty();
        // The process id keeps parallel test processes apart and the counter separates runs inside
        // one process, e.g. vorak-pty-4242-0 and vorak-pty-4242-1.
        adresar_ = vlastni_adresar_ ? fs::temp_directory_path() /
                                          ("vorak-pty-" + std::to_string(getpid()) + "-" +
                                           std::to_string(citac_++))
                                    : v.adresar;
        fs::create_directories(adresar_);
        winsize w{};
        w.ws_row = 25, w.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &w) != 0)
            throw std::runtime_error("openpty");
        pid_ = fork();
        if (pid_ == 0) {
            // Must come before TIOCSCTTY: only a session leader without a controlling terminal can
            // take one.
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            dup2(slave_, 0), dup2(slave_, 1), dup2(slave_, 2);
            // Drops, among others, the child's copies of master_ and slave_; the terminal stays
            // open as descriptors 0 to 2.
            for (int fd = 3; fd < 256; ++fd)
                close(fd);
            sigset_t prazdna;
            // Blocked and ignored signals survive execv, so both are reset here or the program
            // would inherit them from the test runner.
            sigemptyset(&prazdna);
            sigprocmask(SIG_SETMASK, &prazdna, nullptr);
            for (int s = 1; s < NSIG; ++s)
                signal(s, s == ignorovany ? SIG_IGN : SIG_DFL);
            // Raises the soft limit to the hard one, which needs no privilege, so that a crash may
            // leave a core dump.
            rlimit jadro{};
            getrlimit(RLIMIT_CORE, &jadro);
            jadro.rlim_cur = jadro.rlim_max;
            setrlimit(RLIMIT_CORE, &jadro);
            if (term)
                setenv("TERM", term, 1);
            else
                unsetenv("TERM");
            setenv("LC_ALL", lc_all, 1);
            for (const auto &[jmeno, hodnota] : v.prostredi)
                setenv(jmeno.c_str(), hodnota.c_str(), 1);
            // _exit skips the exit handlers and buffered output copied from the test process. The
            // codes 126 and 127 reach the test through konec().
            if (chdir(adresar_.c_str()) != 0)
                _exit(126);
            std::vector<char *> argv{const_cast<char *>(v.program)};
            for (const std::string &a : v.argumenty)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(v.program, argv.data());
            _exit(127);
        }
        // Without O_NONBLOCK the read loop in cti() would block once the output was drained.
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~Beh() {
        // A set stav_ means the child has been reaped and its number may be in use again, so it
        // must not be signalled.
        if (pid_ > 0 && !stav_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_), close(slave_);
        std::error_code e;
        if (vlastni_adresar_)
            fs::remove_all(adresar_, e);
    }
    Beh(const Beh &) = delete;
    Beh &operator=(const Beh &) = delete;

    std::string vystup; // every byte the program wrote

    // Reads output until `text` appears after byte `od`, for at most 10 s.
    bool cekej_na(const std::string &text, std::size_t od = 0) {
        auto konec = std::chrono::steady_clock::now() + 10s;
        while (vystup.find(text, od) == std::string::npos) {
            if (std::chrono::steady_clock::now() > konec || skoncil())
                return vystup.find(text, od) != std::string::npos;
            cti(50);
        }
        return true;
    }
    // The wait status once the program has ended, within 10 s.
    std::optional<int> konec() {
        auto mez = std::chrono::steady_clock::now() + 10s;
        // Reads while waiting; a program blocked on a full terminal buffer would not get to its
        // end.
        while (!skoncil() && std::chrono::steady_clock::now() < mez)
            cti(20);
        cti(0);
        return stav_;
    }
    bool zije() { return !skoncil(); }
    void posli(const std::string &bajty) {
        [[maybe_unused]] ssize_t w = write(master_, bajty.data(), bajty.size());
    }
    pid_t pid() const { return pid_; }
    int master() const { return master_; }
    termios rezim() const {
        termios t{};
        tcgetattr(slave_, &t);
        return t;
    }
    void pockej(std::chrono::milliseconds ms) {
        auto konec = std::chrono::steady_clock::now() + ms;
        while (std::chrono::steady_clock::now() < konec)
            cti(10);
    }

  private:
    static inline int citac_ = 0;
    fs::path adresar_;
    bool vlastni_adresar_ = true;
    int master_ = -1, slave_ = -1;
    pid_t pid_ = -1;
    std::optional<int> stav_;

    void cti(int ms) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, ms) > 0) {
            char buf[65536];
            ssize_t n;
            while ((n = read(master_, buf, sizeof buf)) > 0)
                vystup.append(buf, static_cast<std::size_t>(n));
        }
    }
    bool skoncil() {
        // The status is kept because a child can be reaped only once; a second waitpid would fail.
        if (stav_)
            return true;
        int s = 0;
        if (waitpid(pid_, &s, WNOHANG) == pid_)
            stav_ = s;
        return stav_.has_value();
    }
};

} // namespace pty_beh
