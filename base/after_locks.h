#pragma once
// Work that must not run while the calling thread holds a lock the device threads take: a file
// put in place that may wait a second for another program's handle on it. An AfterLocks open on
// a thread keeps such work; the outermost one runs it, in order, when it closes. Open one before
// taking a lock under which something may be saved; with none open the work runs at once.
#include <functional>
#include <vector>

class AfterLocks {
public:
    AfterLocks();
    // Runs the kept work, or hands it to the AfterLocks this one is nested in.
    ~AfterLocks();
    AfterLocks(const AfterLocks&) = delete;
    AfterLocks& operator=(const AfterLocks&) = delete;

private:
    friend void RunAfterLocks(std::function<void()> work);
    AfterLocks* previous_;
    std::vector<std::function<void()>> work_;
};

// Keeps `work` for the calling thread's open AfterLocks, or runs it now when none is open.
void RunAfterLocks(std::function<void()> work);
// Whether the calling thread has an AfterLocks open.
bool AfterLocksOpen();
