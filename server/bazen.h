// A fixed set of database connections shared by the request threads: each borrows one for a
// request and gives it back, so that no connection is used by two threads at once.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace server {

template <class Spojeni> class Bazen {
  public:
    // n connections to `kam` (at least one); the first is handed to `priprav` (the schema's
    // migrations) before the others are opened.
    Bazen(const std::string &kam, unsigned n, void (*priprav)(Spojeni &)) {
        volna_.push_back(std::make_unique<Spojeni>(kam));
        priprav(*volna_.back());
        for (unsigned i = 1; i < n; ++i)
            volna_.push_back(std::make_unique<Spojeni>(kam));
    }

    // Runs f with a connection of its own; the connection's uvolni() ends what f left open.
    template <class F> auto s_spojenim(F &&f) {
        std::unique_ptr<Spojeni> s;
        {
            std::unique_lock<std::mutex> z(zamek_);
            cekani_.wait(z, [this] { return !volna_.empty(); });
            s = std::move(volna_.back());
            volna_.pop_back();
        }
        struct Vraceni {
            Bazen &b;
            std::unique_ptr<Spojeni> &s;
            ~Vraceni() {
                s->uvolni();
                {
                    std::lock_guard<std::mutex> z(b.zamek_);
                    b.volna_.push_back(std::move(s));
                }
                b.cekani_.notify_one();
            }
        } vraceni{*this, s};
        return f(*s);
    }

  private:
    std::mutex zamek_;
    std::condition_variable cekani_;
    std::vector<std::unique_ptr<Spojeni>> volna_;
};

} // namespace server
