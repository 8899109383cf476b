// The device threads running for real, under Wine on real files, while an apply's save of
// config.ini waits for another program's handle on the file.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "settings/config_ini_file.h"
#include "tests/device/device_threads_fixture.h"
#include "tests/temp_folder.h"
#include "tests/threads_run_here.h"
#include "winlib/unique_handle.h"
#include "winlib/wide.h"

namespace {

using namespace std::chrono_literals;

// The brief clock of the running threads; but once `saving` holds, the saving thread's waits of
// 50 ms (between the tries of a held file's move) last until the test lets them go.
class SaveWaitClock : public BriefClock {
public:
    explicit SaveWaitClock(std::function<bool()> saving) : saving_(std::move(saving)) {}
    void SleepMs(uint32_t ms) override
    {
        if (std::this_thread::get_id() == saver.load() && ms == 50 && saving_()) {
            std::unique_lock lock(mutex_);
            waiting_ = true;
            changed_.notify_all();
            changed_.wait_for(lock, 30s, [&] { return released_; });
        }
        BriefClock::SleepMs(ms);
    }
    bool WaitSaveWaiting()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 30s, [&] { return waiting_; });
    }
    void Release()
    {
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    std::atomic<std::thread::id> saver;

private:
    const std::function<bool()> saving_;
    std::mutex mutex_;  // guards the two flags
    std::condition_variable changed_;
    bool waiting_ = false;
    bool released_ = false;
};

bool WithinSeconds(std::chrono::seconds limit, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A fire button clicked and a media key pressed while the apply's save of config.ini waits for a
// backup tool's handle on it: the fire key starts and stops and the media key goes out within a
// few turns, the settings lock being free; the save goes through once the handle is gone.
TEST_F(DeviceThreadsRunTest, FireAndMediaKeysGoOutWhileASaveWaitsForAHeldFile)
{
    if (!ThreadsRunHere()) GTEST_SKIP() << "two threads of a Wine process do not run side by side here";
    ApplyFireAndMediaButtons();
    TempFolder folder;
    const std::u16string path = folder.File("config.ini");
    SaveConfigToIni(path, 1);
    // The apply's last save of config.ini follows its last command to the mouse.
    SaveWaitClock clock([&] { return mouse.ApplyCount() == 2; });
    const ScopedClock clockScope(clock);
    DeviceThreads threads;
    threads.Start(Factory());

    UniqueHandle held(
        CreateFileW(AsWide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    g_fireTime = 77;
    std::thread apply([&] {
        clock.saver = std::this_thread::get_id();
        ConfigIniFile config(path);
        DeviceLinkFiles linkFiles{config, Files().macros};
        WriteSettingsToDevice(linkFiles);
    });
    ASSERT_TRUE(clock.WaitSaveWaiting());
    mouse.ClearLog();
    const auto reported = std::chrono::steady_clock::now();
    for (const Bytes& report : {Bytes{6, 0xF3, 0x80}, Bytes{6, 0xF3, 0x00}, Bytes{6, 0xF4, 0x80}})
        mouse.QueueInputReport(report);
    // The turns of the brief clock are shorter than 2 ms; the save waits 5 s here, 1 s in the program.
    EXPECT_TRUE(WithinSeconds(5s, [&] { return !mouse.FireKeyActive() && mouse.ConsumerKeys().size() == 1; }));
    EXPECT_LT(std::chrono::steady_clock::now() - reported, 250ms);
    EXPECT_EQ(TrafficSummary(mouse), (std::vector<std::string>{"FIRE 1", "FIRE 0", "KEY 0x018A"}));

    held.Reset();
    clock.Release();
    apply.join();
    threads.Stop();
    std::array<char16_t, 8> fireTime{};
    ConfigIniFile(path).GetString(u"Config1", u"FIRE_TIME", fireTime);
    EXPECT_EQ(std::u16string(fireTime.data()), u"77");
    EXPECT_FALSE(std::filesystem::exists(folder / "config.ini.tmp"));
}

}  // namespace
