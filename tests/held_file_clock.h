#pragma once
// Another program's handle on a file, as backup, sync and scanning tools hold one, let go at the
// clock's `releaseAt`th sleep (0: never); the sleeps of the thread that made the clock pass at
// once, and each notes whether the locks the device threads take were free meanwhile (running
// device threads take them for moments): a save must not wait for the file while holding one.
// Other threads (running device threads) really sleep.
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

#include "base/clock.h"
#include "macros/macro_record.h"
#include "settings/settings_state.h"
#include "tests/lock_probe.h"
#include "winlib/unique_handle.h"
#include "winlib/wide.h"

class HolderClock : public FakeClock {
public:
    void SleepMs(uint32_t ms) override
    {
        if (std::this_thread::get_id() != owner_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return;
        }
        FakeClock::SleepMs(ms);
        locksFree = locksFree && FreeForAnotherThreadSoon(g_settingsMutex) && FreeForAnotherThreadSoon(g_macroStoreLock);
        if (Sleeps().size() == releaseAt) held.Reset();
    }
    // Reads and writes shared, deletion not, by default; a scanner's handle on a fresh copy
    // shares no writing (`share` FILE_SHARE_READ).
    void Hold(const std::u16string& path, DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE)
    {
        held.Reset(CreateFileW(AsWide(path), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr));
        ClearSleeps();
        locksFree = true;
    }
    UniqueHandle held;
    size_t releaseAt = 0;
    bool locksFree = true;

private:
    const std::thread::id owner_ = std::this_thread::get_id();
};
