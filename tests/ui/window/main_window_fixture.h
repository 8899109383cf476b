#pragma once
// The real main window over a fresh copy of the data folder, with the simulated mouse as the HID
// port and the message seam answering: created modeless, driven by the messages Windows sends.
// Shared by the window's test files.
#include <windows.h>
#include <dbt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <string_view>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "device/device_discovery.h"
#include "macros/macro_commands.h"
#include "macros/win32_profile_files.h"
#include "sim/simulated_mouse.h"
#include "tests/recording_prompts.h"
#include "tests/temp_folder.h"
#include "tests/threads_run_here.h"
#include "tests/tools/program_state.h"
#include "ui/macro_page/editable_list_box.h"
#include "ui/macro_page/macro_event_editing.h"
#include "ui/macro_page/macro_page_controls.h"
#include "ui/window/main_window.h"
#include "ui/window/main_window_globals.h"
#include "ui/window/tray_icon.h"

#include "ui/pages/page_state.h"
#include "ui/popups/popup_state.h"

namespace {

// The window's own sleeps (the apply's pacing) pass at once; the device threads' turns really
// sleep, so they do not spin.
class WindowTestClock : public Clock {
public:
    void SleepMs(uint32_t ms) override
    {
        now_ += ms;
        if (std::this_thread::get_id() != owner_) Sleep(ms);
    }
    void WaitMs(uint32_t ms, std::stop_token stop) override
    {
        now_ += ms;
        if (std::this_thread::get_id() != owner_) WaitForStop(ms, std::move(stop));
    }
    uint64_t NowMs() override { return now_.load(); }

private:
    std::thread::id owner_ = std::this_thread::get_id();
    std::atomic<uint64_t> now_{0};
};

// The shell's notification area as the window asks it for icons, held as the shell holds them:
// an add of an icon already there, and a change or removal of one that is not, are refused;
// with no taskbar (not made yet, or restarting) every request is.
struct FakeTray {
    bool taskbar = true;
    std::vector<NOTIFYICONDATAW> icons;
    int adds = 0;  // refused ones too

    NOTIFYICONDATAW* Find(const NOTIFYICONDATAW& data)
    {
        for (NOTIFYICONDATAW& icon : icons)
            if (icon.hWnd == data.hWnd && icon.uID == data.uID) return &icon;
        return nullptr;
    }
    static BOOL WINAPI Notify(DWORD request, NOTIFYICONDATAW* data)
    {
        FakeTray& tray = Current();
        NOTIFYICONDATAW* icon = tray.Find(*data);
        if (request == NIM_ADD) ++tray.adds;
        const bool refused = request == NIM_ADD ? icon != nullptr : icon == nullptr;
        if (!tray.taskbar || refused) return FALSE;
        if (request == NIM_ADD) tray.icons.push_back(*data);
        if (request == NIM_MODIFY) *icon = *data;
        if (request == NIM_DELETE) tray.icons.erase(tray.icons.begin() + (icon - tray.icons.data()));
        return TRUE;
    }
    static FakeTray& Current()
    {
        static FakeTray tray;
        return tray;
    }
};

// Which pixels of a width x height area a region covers, from its rectangles.
inline std::vector<bool> RegionPixels(HRGN region, int32_t width, int32_t height)
{
    std::vector<bool> inside(static_cast<size_t>(width) * height, false);
    std::vector<uint8_t> data(GetRegionData(region, 0, nullptr));
    if (data.empty() || GetRegionData(region, static_cast<DWORD>(data.size()), reinterpret_cast<RGNDATA*>(data.data())) == 0)
        return inside;
    const auto* header = reinterpret_cast<const RGNDATAHEADER*>(data.data());
    const auto* rects = reinterpret_cast<const RECT*>(data.data() + header->dwSize);
    for (DWORD r = 0; r < header->nCount; ++r) {
        for (LONG y = std::max<LONG>(rects[r].top, 0); y < std::min<LONG>(rects[r].bottom, height); ++y) {
            for (LONG x = std::max<LONG>(rects[r].left, 0); x < std::min<LONG>(rects[r].right, width); ++x)
                inside[static_cast<size_t>(y) * width + x] = true;
        }
    }
    return inside;
}

class MainWindowTest : public testing::Test {
protected:
    MainWindowTest() : clockScope_(clock_), portScope_(mouse_)
    {
        ResetProgramState();
        ResetPageState();
        ResetPopupState();
        ResetDeviceLink();
        namespace fs = std::filesystem;
        fs::copy(fs::path(KESTRA_SOURCE_DIR) / "skins", folder_ / "skins", fs::copy_options::recursive);
        fs::copy_file(fs::path(KESTRA_SOURCE_DIR) / "constMacro.dat", folder_ / "constMacro.dat");
        g_programFolder = folder_.Path().u16string();
        SetProfileFiles(&files_);
#ifndef _WIN64
        // The 32-bit tree runs under qemu on some machines, where a second thread ends the program.
        g_startDeviceThreads = false;
#endif
        // The event list's menu is modal: here it is counted, never shown.
        g_trackContextMenu = CountMenu;
        FakeTray::Current() = FakeTray{};
        g_notifyIcon = FakeTray::Notify;
    }
    void SetUp() override
    {
        if (!std::filesystem::exists(std::filesystem::path(KESTRA_SOURCE_DIR) / "skins" / "main_mask.jpg"))
            GTEST_SKIP() << "the data folder has no images yet";
    }
    ~MainWindowTest() override
    {
        window_.reset();
        SetProfileFiles(nullptr);
        ResetDeviceLink();
        ResetProgramState();
        ResetPageState();
        ResetPopupState();
        g_suppressEditNotify = 0;
        g_startDeviceThreads = true;
        g_trackContextMenu = systemMenu_;
        g_notifyIcon = systemTray_;
    }

    // Creates the window; false when its start-up ended it.
    bool Open()
    {
        window_ = std::make_unique<CTEV_KestraDlg>();
        return window_->Create() && IsWindow(window_->Handle());
    }
    HWND Window() const { return window_->Handle(); }

    // The removal broadcast of the mouse's interface (valid after a start found it).
    LPARAM Removal()
    {
        removal_.assign(sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) + g_devicePath.size() * 2 + 2, 0);
        auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(removal_.data());
        broadcast->dbcc_size = static_cast<DWORD>(removal_.size());
        broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        std::copy(g_devicePath.begin(), g_devicePath.end(), reinterpret_cast<char16_t*>(broadcast->dbcc_name));
        return reinterpret_cast<LPARAM>(removal_.data());
    }

    // Pixels of the window's shape that its update region leaves out: none once all of it is to
    // be repainted.
    size_t UnrepaintedPixels() const
    {
        RegionOwner update(CreateRectRgn(0, 0, 0, 0));
        RegionOwner shape(CreateRectRgn(0, 0, 0, 0));
        if (GetUpdateRgn(Window(), update.Get(), FALSE) == ERROR || GetWindowRgn(Window(), shape.Get()) == ERROR)
            return SIZE_MAX;
        const std::vector<bool> updated = RegionPixels(update.Get(), g_skinWidth, g_skinHeight);
        const std::vector<bool> shown = RegionPixels(shape.Get(), g_skinWidth, g_skinHeight);
        size_t stale = 0;
        for (size_t i = 0; i < shown.size(); ++i) stale += shown[i] && !updated[i] ? 1 : 0;
        return stale;
    }

    // A right-click on the macro page's event list at its first line, as the window's message
    // filter takes it, and `command` chosen from the menu it pops up: by a click, or with Enter,
    // whose press the menu takes and whose release then goes to the window with the focus.
    enum class MenuChoice { Click, Enter };
    void ChooseFromEventMenu(UINT command, MenuChoice choice = MenuChoice::Click)
    {
        RECT rect{};
        GetWindowRect(g_eventList->Handle(), &rect);
        MSG click{g_eventList->Handle(), WM_RBUTTONUP, 0, 0, 0, {rect.left + 4, rect.top + 4}};
        const int tracked = menusTracked_;
        window_->PreTranslateMessage(&click);
        EXPECT_EQ(menusTracked_, tracked + 1);
        if (choice == MenuChoice::Enter) HoldKey(VK_RETURN, true);
        SendMessageW(Window(), WM_COMMAND, command, 0);
        if (choice == MenuChoice::Enter) ReleaseKey(GetFocus(), VK_RETURN);
    }
    // A key's state as the thread's queue keeps it (GetKeyState).
    static void HoldKey(BYTE key, bool down)
    {
        std::array<BYTE, 256> keys{};
        GetKeyboardState(keys.data());
        keys[key] = down ? 0x80 : 0;
        SetKeyboardState(keys.data());
    }
    // A key's release, as the system delivers it to `window`.
    static void ReleaseKey(HWND window, BYTE key)
    {
        HoldKey(key, false);
        SendMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    }

    FakeTray& tray_ = FakeTray::Current();
    TempFolder folder_;
    WindowTestClock clock_;
    SimulatedMouse mouse_;
    RecordingPrompts prompts_;
    Win32ProfileFiles files_;
    std::unique_ptr<CTEV_KestraDlg> window_;

private:
    static void CountMenu(HMENU, POINT, HWND) { ++menusTracked_; }

    static inline int menusTracked_ = 0;
    std::vector<uint8_t> removal_;
    ScopedClock clockScope_;
    ScopedHidPort portScope_;
    const ContextMenuTracker systemMenu_ = g_trackContextMenu;
    const TrayNotifier systemTray_ = g_notifyIcon;
};

}  // namespace
