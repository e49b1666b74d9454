// The pool of workers that verify records: a fixed number of threads and a bounded queue, so
// that a flood of submissions waits or is turned away instead of taking every core.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "overovatel.h"

namespace server {

class Fronta {
  public:
    Fronta(const Overovatel &overovatel, Meze meze, unsigned vlaken, std::size_t delka);
    ~Fronta();
    Fronta(const Fronta &) = delete;
    Fronta &operator=(const Fronta &) = delete;

    // The verification of the record, or nothing when the queue is full or no worker finished
    // it in time (the server is then overloaded, and says so).
    std::optional<Overeni> over(std::string zaznam);

    const Meze &meze() const { return meze_; }

  private:
    struct Ukol;
    void pracuj();

    const Overovatel &overovatel_;
    Meze meze_;
    std::size_t delka_;
    std::mutex zamek_;
    std::condition_variable cekani_;
    std::deque<std::shared_ptr<Ukol>> ukoly_;
    bool konec_ = false;
    std::vector<std::thread> vlakna_;
};

} // namespace server
