#include "base/after_locks.h"

#include <utility>

namespace {
thread_local AfterLocks* t_open = nullptr;
}  // namespace

AfterLocks::AfterLocks() : previous_(t_open) { t_open = this; }

AfterLocks::~AfterLocks()
{
    t_open = previous_;
    if (previous_ != nullptr) {
        for (std::function<void()>& work : work_) previous_->work_.push_back(std::move(work));
        return;
    }
    // Each piece tells its own failures; one that throws (a test's program end) must not keep the
    // others, each of which leaves a file whole either way, from running.
    for (std::function<void()>& work : work_) {
        try {
            work();
        } catch (...) {
        }
    }
}

void RunAfterLocks(std::function<void()> work)
{
    if (t_open != nullptr)
        t_open->work_.push_back(std::move(work));
    else
        work();
}

bool AfterLocksOpen() { return t_open != nullptr; }
