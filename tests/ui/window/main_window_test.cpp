// The main window's start-up, life and end, driven by the messages Windows sends.
#include <windows.h>
#include <dbt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "base/clock.h"
#include "device/apply_tables.h"
#include "device/device_discovery.h"
#include "macros/macro_commands.h"
#include "macros/macro_line_codec.h"
#include "macros/win32_profile_files.h"
#include "settings/file_write_failure.h"
#include "sim/simulated_mouse.h"
#include "tests/macros/macro_test_records.h"
#include "tests/recording_prompts.h"
#include "tests/temp_folder.h"
#include "tests/tools/program_state.h"
#include "tests/ui/window/main_window_fixture.h"
#include "ui/popups/tev_menu.h"
#include "ui/window/main_window.h"
#include "ui/window/main_window_globals.h"
#include "ui/window/window_messages.h"
#include "winlib/image_file.h"
#include "winlib/unique_handle.h"
#include "winlib/wide.h"

namespace {

// Opens with the simulated mouse reporting profile 2 active. It then checks what start-up loaded:
// the mouse's running profile apart from CurConfig's shown one, language, folders, fonts, macro
// groups, layouts and menus. Last, it checks that the window's shape matches the mask image pixel
// for pixel.
TEST_F(MainWindowTest, StartsUpWithProfileFontsGroupsShapeAndTray)
{
    // Set before Open so start-up reads this status; g_mouseProfile follows it while
    // g_currentProfile stays at CurConfig's.
    mouse_.SetActiveProfile(2);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(prompts_.shown.empty());
    // The window shows CurConfig's profile; the mouse runs the one its status names, with the
    // functions the profiles were loaded with (profile 2's last button is the fire key, profile
    // 1's eighth DPI Up).
    EXPECT_EQ(g_mouseProfile, 2u);
    EXPECT_EQ(g_buttonFireFlag[1][8], 1u);
    EXPECT_EQ(g_buttonDpiFlag[0][7], 1u);
    EXPECT_EQ(g_appliedAssignments[3][7], 29u);
    wchar_t title[64] = {};
    GetWindowTextW(Window(), title, 64);
    EXPECT_STREQ(title, kMainWindowTitle);
    EXPECT_EQ(g_curConfig, 1u);
    EXPECT_EQ(g_currentProfile, 0u);
    EXPECT_EQ(g_languageEnglish, 1u);
    EXPECT_EQ(g_skinFolder, g_programFolder + u"\\skins");
    EXPECT_EQ(g_macroFolder, g_skinFolder + u"\\INI_EN\\macro\\");
    EXPECT_EQ(g_buttonAssignments[0][8], 258u);
    // ASSERT rather than EXPECT, since the GetObjectW reads below need all three font handles to
    // exist.
    ASSERT_TRUE(g_fontEn && g_fontEs && g_fontLarge);
    // 8.5 and 9.3 points at the test display's 96 pixels per inch.
    LOGFONTW font{};
    GetObjectW(g_fontEn.Get(), sizeof(font), &font);
    // 8.5 points at 96 dpi is 8.5 * 96 / 72 = 11.33 pixels, so a negative character height of -11.
    EXPECT_EQ(font.lfHeight, -11);
    EXPECT_STREQ(font.lfFaceName, L"Arial");
    GetObjectW(g_fontLarge.Get(), sizeof(font), &font);
    // 9.3 * 96 / 72 = 12.4 pixels, giving -12.
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(g_macroGroupCount, 3);
    EXPECT_EQ(g_macroGroupNames[0], u"Gaming");
    EXPECT_GT(g_constMacroCount, 0);
    EXPECT_EQ(g_ledTypeNames[7], u"Ambilight");
    EXPECT_EQ(g_deviceConnected, 1);
    // These widths are nonzero only if those entries of the main and advanced layout tables were
    // read from the skin files.
    EXPECT_GT(window_->m_mainPos[3].width, 0);
    EXPECT_GT(window_->m_advancedPos[137].width, 0);
    EXPECT_FALSE(g_functionNames[1].empty());
    // Profile names come from the function name list: profile 0's name is entry 18.
    EXPECT_EQ(g_profileNames[0], g_functionNames[18]);
    EXPECT_EQ(g_trayMenu.count, 3);
    EXPECT_EQ(g_macroEditMenu.count, 34);

    // The shape is the mask's rule, pixel for pixel.
    const std::optional<ImageBitmap> mask = LoadImageBitmap(AsWide(g_skinFolder + u"\\main_mask.jpg"));
    ASSERT_TRUE(mask);
    // The loop below pairs pixels->pixels[i] with inside[i], so it relies on the pixels being laid
    // out row by row, as RegionPixels lays out y * width + x.
    const std::optional<PixelImage> pixels = ReadBitmapPixels(mask->bitmap.Get());
    ASSERT_TRUE(pixels);
    // The window's skin size must equal the mask's; otherwise the shared index would pair the
    // wrong pixels.
    EXPECT_EQ(g_skinWidth, pixels->width);
    EXPECT_EQ(g_skinHeight, pixels->height);
    RegionOwner shape(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(Window(), shape.Get()), ERROR);
    const std::vector<bool> inside = RegionPixels(shape.Get(), pixels->width, pixels->height);
    int mismatches = 0;
    for (size_t i = 0; i < inside.size(); ++i) {
        const uint32_t p = pixels->pixels[i];
        // A pixel is cut out only when all three 8-bit channels exceed 100. For example,
        // 0x00FFFFFF is cut, while 0x00C86432 is kept because its middle channel 0x64 is exactly
        // 100, not above.
        const bool cut = (p >> 16 & 0xFF) > 100 && (p >> 8 & 0xFF) > 100 && (p & 0xFF) > 100;
        // A mismatch is a pixel inside the region yet cut, or outside yet not cut: the region must
        // be exactly the uncut pixels.
        if (inside[i] == cut) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
}

// wParam carries the icon id and lParam the mouse message. An id other than TRAY_ICON_ID gets 1,
// while a move over the window's own icon gets 0.
TEST_F(MainWindowTest, TrayNotificationsOfAnotherIconReturnOne)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(SendMessageW(Window(), WM_TRAY_NOTIFY, TRAY_ICON_ID + 1, WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(SendMessageW(Window(), WM_TRAY_NOTIFY, TRAY_ICON_ID, WM_MOUSEMOVE), 0);
}

TEST_F(MainWindowTest, ExitDriverAndCloseSendTheExitCommandAndEndTheWindow)
{
    // Two rounds, one per message, each on a fresh window. The reset and ResetDeviceLink at the
    // end give the second Open the same starting device state as the first.
    for (UINT message : {static_cast<UINT>(WM_COMMAND), static_cast<UINT>(WM_CLOSE)}) {
        ASSERT_TRUE(Open());
        const int exits = mouse_.ExitCount();
        // WM_COMMAND carries 32800 as its command id, and WM_CLOSE carries none; each must send
        // exactly one exit command, counted from before the message.
        SendMessageW(Window(), message, message == WM_COMMAND ? 32800 : 0, 0);
        EXPECT_EQ(mouse_.ExitCount(), exits + 1);
        // Window() reads the handle through window_, so nullptr means the object dropped its
        // handle when the window was destroyed.
        EXPECT_EQ(Window(), nullptr);
        EXPECT_EQ(window_->Result(), 0);
        window_.reset();
        ResetDeviceLink();
    }
}

TEST_F(MainWindowTest, PowerBroadcastRunsOneWholeApply)
{
    ASSERT_TRUE(Open());
    // Clearing the log first makes the counts below cover only the apply the broadcast starts.
    mouse_.ClearLog();
    SendMessageW(Window(), WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    EXPECT_EQ(mouse_.ApplyCount(), 1);
    // No interrupted runs: the one apply went to its end.
    EXPECT_EQ(mouse_.InterruptedRuns(), 0);
    // Profile 1 button 1 (left click) reached the mouse's memory.
    EXPECT_GT(mouse_.SentReports().size(), 100u);
    EXPECT_TRUE(IsWindow(Window()));
}

TEST_F(MainWindowTest, RemovalOfTheMouseEndsTheWindowWithoutTheExitCommand)
{
    ASSERT_TRUE(Open());
    // Same layout as the fixture's Removal(): the header, then the device path at two bytes per
    // char16_t, plus two zero bytes the zero-filled vector supplies as terminator.
    std::vector<uint8_t> bytes(sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) + g_devicePath.size() * 2 + 2);
    auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(bytes.data());
    broadcast->dbcc_size = static_cast<DWORD>(bytes.size());
    broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    std::copy(g_devicePath.begin(), g_devicePath.end(), reinterpret_cast<char16_t*>(broadcast->dbcc_name));

    // Another device's removal changes nothing.
    const std::u16string path = g_devicePath;
    // With the first character changed, the name no longer equals g_devicePath; the window answers
    // TRUE and stays open.
    broadcast->dbcc_name[0] = L'X';
    EXPECT_EQ(SendMessageW(Window(), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(broadcast)),
              TRUE);
    ASSERT_TRUE(IsWindow(Window()));
    // Restores the first character so the broadcast names the mouse's own interface again.
    broadcast->dbcc_name[0] = static_cast<wchar_t>(path[0]);
    SendMessageW(Window(), WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(broadcast));
    EXPECT_EQ(Window(), nullptr);
    // Unlike exit and close, removal sends no exit command, and it marks the device disconnected.
    EXPECT_EQ(mouse_.ExitCount(), 0);
    EXPECT_EQ(g_deviceConnected, 0);
}

TEST_F(MainWindowTest, SystemCloseHidesTheWindowInsteadOfEndingIt)
{
    ASSERT_TRUE(Open());
    // SC_CLOSE from the system menu minimizes instead: the window still exists, is iconic, and no
    // exit command went out.
    SendMessageW(Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(IsWindow(Window()));
    EXPECT_TRUE(IsIconic(Window()));
    EXPECT_EQ(mouse_.ExitCount(), 0);
}

TEST_F(MainWindowTest, NoMouseShowsThePlugInMessageOnceAndEnds)
{
    // An empty interface list leaves discovery with no mouse, so start-up destroys the window and
    // Open returns false.
    mouse_.SetInterfaces({});
    EXPECT_FALSE(Open());
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, u"Please plug-in USB Mouse:AMorvek Quorvel Gaming Mouse Install");
    EXPECT_EQ(prompts_.shown[0].caption, u"");
    // Result is 0 here as on a normal exit.
    EXPECT_EQ(window_->Result(), 0);
    EXPECT_EQ(mouse_.ExitCount(), 0);
}

TEST_F(MainWindowTest, AMissingLayoutFileEndsTheProgramWithOneMessageAndOneExitCommand)
{
    ASSERT_TRUE(Open());  // the mouse is found once, so the command collection stays open
    // Destroys the first window before removing files, so the second Open runs start-up over a
    // folder without the two layout files.
    window_.reset();
    std::filesystem::remove(folder_ / "skins/INI_EN/skin_main_en.ini");
    std::filesystem::remove(folder_ / "skins/INI_EN/skin_color_en.ini");
    const int exits = mouse_.ExitCount();
    EXPECT_FALSE(Open());
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, u"找不到配置文件");
    // Unlike the no-mouse case, this failure sends one exit command, counted from before this
    // Open.
    EXPECT_EQ(mouse_.ExitCount(), exits + 1);
}

TEST_F(MainWindowTest, AConfigurationWithoutItsProfileEndsTheProgramWithOneMessageAndStaysAsItWas)
{
    // Missing, empty, and the current profile's section gone. The message speaks the language the
    // file says, English while it says none (a missing VER_SEL reads as Spanish).
    const std::vector<std::pair<const char*, const char16_t*>> cases = {
        {nullptr, u"Cannot read the profiles"},
        {"", u"Cannot read the profiles"},
        {"[Init]\r\nCurConfig=2\r\nVER_SEL=1\r\n", u"Cannot read the profiles"},
        {"[Init]\r\nCurConfig=2\r\nVER_SEL=0\r\n", u"No se pueden leer los perfiles"}};
    // Each round removes or rewrites config.ini, clears the prompts and opens a fresh window; the
    // reset at the end frees it before the next round.
    for (const auto& [content, text] : cases) {
        std::filesystem::remove(folder_ / "skins/config/config.ini");
        if (content != nullptr) folder_.Write("skins/config/config.ini", content);
        prompts_.shown.clear();
        EXPECT_FALSE(Open());
        ASSERT_EQ(prompts_.shown.size(), 1u);
        // find returning 0 means the message begins with the expected text; the streamed content
        // names the failing case.
        EXPECT_EQ(prompts_.shown[0].text.find(text), 0u) << (content != nullptr ? content : "missing");
        EXPECT_NE(prompts_.shown[0].text.find(u"config.ini"), std::u16string::npos);
        EXPECT_EQ(window_->Result(), 0);
        EXPECT_EQ(g_deviceConnected, 0);
        // The failed start leaves config.ini as it found it: still absent, or byte for byte the
        // same.
        if (content == nullptr) EXPECT_FALSE(std::filesystem::exists(folder_ / "skins/config/config.ini"));
        else EXPECT_EQ(folder_.Read("skins/config/config.ini"), content);
        window_.reset();
    }
}

TEST_F(MainWindowTest, AMaskThatCannotBeReadEndsTheProgramWithOneMessage)
{
    // Text bytes under the image's name leave the file present but unreadable as a picture.
    folder_.Write("skins/main_mask.jpg", "not a picture");
    EXPECT_FALSE(Open());
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_NE(prompts_.shown[0].text.find(u"main_mask.jpg"), std::u16string::npos);
    EXPECT_EQ(window_->Result(), 0);
    // Nothing looked for the mouse.
    EXPECT_EQ(g_deviceConnected, 0);
}

// What a language puts on screen and in the editor: layouts, names, menus.
struct LanguageView {
    // Position and text tables sized by the layout counts. The defaulted operator== compares every
    // field memberwise, so one equality check covers the whole language.
    std::array<ButtonPos, kMainLayoutCount> mainPos;
    std::array<std::u16string, kMainLayoutCount> mainText;
    std::array<ButtonPos, kLedLayoutCount> ledPos;
    std::array<ButtonPos, kAdvancedLayoutCount> advancedPos;
    std::array<std::u16string, kMacroLayoutCount> macroText;
    // decltype keeps these the same types as the globals, whatever their array shapes.
    decltype(g_functionNames) functions;
    decltype(g_ledTypeNames) ledTypes;
    decltype(g_lightModeNames) lightModes;
    decltype(g_macroGroupNames) groups;
    // Each menu item's text and id, edit menu first, then tray menu, so item order counts in the
    // comparison.
    std::vector<std::pair<std::u16string, int32_t>> menus;
    std::u16string macroFolder;
    bool operator==(const LanguageView&) const = default;
};

LanguageView ViewOf(const CTEV_KestraDlg& window)
{
    // Copies the window's tables and the language globals by value, so later switches do not
    // change a view already taken.
    LanguageView view{window.m_mainPos, window.m_mainText, window.m_ledPos, window.m_advancedPos,
                      window.m_macroText, g_functionNames, g_ledTypeNames, g_lightModeNames, g_macroGroupNames,
                      {}, g_macroFolder};
    for (const CTevMenu* menu : {&g_macroEditMenu, &g_trayMenu}) {
        for (int32_t i = 0; i < menu->count; ++i) view.menus.emplace_back(menu->items[i].text, menu->items[i].id);
    }
    return view;
}

std::u16string ReadInit(const std::u16string& iniPath, const wchar_t* key)
{
    wchar_t value[16] = {};
    GetPrivateProfileStringW(L"Init", key, L"", value, 16, AsWide(iniPath));
    return FromWide(value);
}

TEST_F(MainWindowTest, LanguageSwitchToSpanishAndBackReloadsEverything)
{
    ASSERT_TRUE(Open());
    const LanguageView english = ViewOf(*window_);
    const std::u16string englishGroup = GroupFilePath(g_macroFolder, 0);
    ASSERT_GT(g_macroCount, 1);
    // Makes macro 1 current, so the switch has an open macro with a table-only rename; the checks
    // below show the rename is not saved.
    g_currentMacro = 1;
    // Macro 1's stored line before the switch, compared after leaving English.
    const std::u16string stored = files_.Get(englishGroup, kMacrosSection, u"1", kMacroLineBufferChars);
    SetMacroName(g_macroTable[1], u"Edited");  // in the table only: no edit, nothing to save

    window_->SwitchToSpanish();
    EXPECT_EQ(g_languageEnglish, 0u);
    EXPECT_EQ(ReadInit(g_configIniPath, L"VER_SEL"), u"0");
    EXPECT_EQ(ReadInit(g_configIniPath, L"CurConfig"), u"1");
    // The unchanged line shows the table-only rename was not written to the group file.
    EXPECT_EQ(files_.Get(englishGroup, kMacrosSection, u"1", kMacroLineBufferChars), stored);
    EXPECT_EQ(g_macroFolder, g_skinFolder + u"\\INI_CN\\macro\\");
    EXPECT_EQ(g_macroResetFolder, g_skinFolder + u"\\INI_CN\\macroReset\\");
    EXPECT_EQ(g_macroGroupNames[0], u"Juegos");
    EXPECT_EQ(g_currentGroup, 0);
    EXPECT_EQ(g_ledTypeNames[7], u"Arco Iris");
    EXPECT_EQ(g_lightModeNames[4], u" Arco Iris");
    EXPECT_EQ(g_trayMenu.items[1].text, u"Mostrar ventana");
    EXPECT_EQ(g_trayMenu.items[1].id, 32837);
    EXPECT_EQ(g_trayMenu.items[2].text, u"Salir ");
    EXPECT_EQ(g_trayMenu.items[2].id, 32838);
    const LanguageView spanish = ViewOf(*window_);
    // Spanish must differ from English in main text, function names and menus; layouts are not
    // compared here.
    EXPECT_NE(spanish.mainText, english.mainText);
    EXPECT_NE(spanish.functions, english.functions);
    EXPECT_NE(spanish.menus, english.menus);
    wchar_t title[64] = {};
    GetWindowTextW(Window(), title, 64);
    EXPECT_STREQ(title, kMainWindowTitle);

    // Back, and once more to the language shown: each ends where an English start does.
    window_->SwitchToEnglish();
    // The whole view must equal the English start's: nothing is left over from Spanish.
    EXPECT_EQ(ViewOf(*window_), english);
    EXPECT_EQ(ReadInit(g_configIniPath, L"VER_SEL"), u"1");
    // The rename is gone as well: macro 1's name again matches the one decoded from its stored
    // line.
    EXPECT_EQ(g_macroTable[1].name[0], DecodeMacroLineName(stored)[0]);
    g_currentMacro = 1;
    // A switch to the language already shown must leave the same view and group 0.
    window_->SwitchToEnglish();
    EXPECT_EQ(ViewOf(*window_), english);
    EXPECT_EQ(g_currentGroup, 0);
    EXPECT_TRUE(prompts_.shown.empty());
    EXPECT_TRUE(IsWindow(Window()));

    // A config.ini another program holds keeps the language of the next start: the user is told.
    {
        // Share mode 0 denies every other open while this handle lives, so the window's write of
        // VER_SEL fails.
        const UniqueHandle locked(
            CreateFileW(AsWide(g_configIniPath), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(locked);
        // The switch runs inside the handle's scope; the file is released at the closing brace.
        window_->SwitchToSpanish();
    }
    EXPECT_EQ(g_languageEnglish, 0u);
    // Spanish in memory, but VER_SEL on disk is still 1.
    EXPECT_EQ(ReadInit(g_configIniPath, L"VER_SEL"), u"1");
    ASSERT_EQ(prompts_.shown.size(), 1u);
    // The expected text is WriteFailureText for config.ini with false, while the device-thread
    // case below expects the form with true.
    EXPECT_EQ(prompts_.shown[0].text, WriteFailureText(g_configIniPath, false));

    // A restart over the same folder comes up in the language chosen last.
    window_->SwitchToSpanish();
    window_.reset();
    ASSERT_TRUE(Open());
    EXPECT_EQ(g_languageEnglish, 0u);
    // A fresh start equals the view taken after the first switch to Spanish.
    EXPECT_EQ(ViewOf(*window_), spanish);
}

TEST_F(MainWindowTest, LanguageSwitchWithNoGroupOrNoOpenMacroSavesNothingAndStillSwitches)
{
    // English with no group; the Spanish first group's file claims a negative macro count.
    folder_.Write("skins/INI_EN/macro/macroGrp.ini", "[MACRO_GROUP_NUM]\r\nmacGrpNum=0\r\n");
    const std::string spanishGroup = "skins/INI_CN/macro/Juegos.dat";
    std::string juegos = folder_.Read(spanishGroup);
    const size_t count = juegos.find("macroNum=");
    // Replaces everything from macroNum= up to the line's carriage return: find('\r', count) -
    // count is the length of the whole key=value text, so a line such as macroNum=12 becomes
    // macroNum=-3.
    juegos.replace(count, juegos.find('\r', count) - count, "macroNum=-3");
    folder_.Write(spanishGroup, juegos);
    const auto english = std::filesystem::directory_iterator(folder_ / "skins/INI_EN/macro");
    // Counts the English macro files before start, to show later that the switch creates none
    // there.
    const size_t englishFiles = std::distance(english, std::filesystem::directory_iterator());

    ASSERT_TRUE(Open());
    EXPECT_EQ(g_macroGroupCount, 0);
    window_->SwitchToSpanish();
    EXPECT_EQ(g_languageEnglish, 0u);
    EXPECT_EQ(g_macroGroupCount, 3);
    // Spanish loads three groups, yet the negative count leaves the first group with no macros.
    EXPECT_EQ(g_macroCount, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_ / "skins/INI_EN/macro"),
                            std::filesystem::directory_iterator()),
              static_cast<ptrdiff_t>(englishFiles));
    EXPECT_EQ(folder_.Read("skins/INI_EN/macro/macroGrp.ini"), "[MACRO_GROUP_NUM]\r\nmacGrpNum=0\r\n");

    // Nothing is open in the Spanish group: leaving it keeps every line its file holds.
    window_->SwitchToEnglish();
    EXPECT_EQ(g_languageEnglish, 1u);
    // With no macro open, leaving Spanish rewrites nothing, so the -3 line survives.
    EXPECT_EQ(folder_.Read(spanishGroup), juegos);
    EXPECT_TRUE(prompts_.shown.empty());
}

// A config.ini that takes no write, and a DPI level and then a profile switched on the mouse: each
// is told once, by the window on its own thread, while the device threads go on (the fire press
// after the two DPI presses is carried out before anything is shown).
TEST_F(MainWindowTest, DeviceThreadWritesThatFailAreToldOnceOnTheWindowsThread)
{
    // The presses arrive on the device threads, so this case needs them running.
    g_startDeviceThreads = ThreadsRunHere();
    if (!g_startDeviceThreads) GTEST_SKIP() << "this tree runs under an emulator that ends a program with two threads";
    ASSERT_TRUE(Open());
    // Maps a button index to its event byte: 0xF0 plus the button's slot, so a slot of 3 gives
    // 0xF3.
    const auto buttonEvent = [](int button) { return static_cast<uint8_t>(0xF0 + g_buttonSlotOrder[button]); };
    // Polls up to 10000 times, one millisecond apart, checking the condition under g_settingsMutex
    // so it reads the device thread's writes only between that thread's locked updates.
    const auto settled = [](const std::function<bool()>& condition) {
        for (int ms = 0; ms < 10000; ++ms) {
            {
                std::lock_guard lock(g_settingsMutex);
                if (condition()) return true;
            }
            Sleep(1);
        }
        return false;
    };
    // Dispatches what was posted to this thread's queue. Prompts appear only when this runs, which
    // shows they are told on the window's thread.
    const auto runPosted = [] {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    };
    {
        // Locked because the device threads read the assignments under the same mutex.
        std::lock_guard lock(g_settingsMutex);
        g_buttonAssignments[0][2] = 40;  // fire key
        g_buttonAssignments[0][4] = 16;  // DPI
    }
    // Sends the new assignments to the mouse so the presses below act on them.
    window_->RequestApply();
    // Held by another program.
    const UniqueHandle locked(
        CreateFileW(AsWide(g_configIniPath), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(locked);
    // The text each failed device-thread write is expected to produce.
    const std::u16string told = WriteFailureText(g_configIniPath, true);

    // Two reports from button 4, with 0x83 and then 0x84; the level settling at 4 shows the device
    // thread handled them.
    mouse_.QueueInputReport({6, buttonEvent(4), 0x83});
    mouse_.QueueInputReport({6, buttonEvent(4), 0x84});
    EXPECT_TRUE(settled([] { return g_dpiLevel == 4; }));
    mouse_.QueueInputReport({6, buttonEvent(2), 0x80});
    EXPECT_TRUE(settled([&] { return mouse_.FireKeyActive(); }));
    // The write has already failed, yet nothing is shown until the posted messages are run.
    EXPECT_TRUE(prompts_.shown.empty());
    runPosted();
    // Two DPI presses but one prompt: the failure is told once.
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text, told);

    // The mouse now reports profile 1; after the queued report, the window's current profile must
    // follow it.
    mouse_.SetActiveProfile(1);
    mouse_.QueueInputReport({6, 0x03, 0x00});
    EXPECT_TRUE(settled([] { return g_currentProfile == 1; }));
    // Still one prompt until the queue is pumped again.
    EXPECT_EQ(prompts_.shown.size(), 1u);
    runPosted();
    ASSERT_EQ(prompts_.shown.size(), 2u);
    EXPECT_EQ(prompts_.shown[1].text, told);
    // Releases the fire key so its state ends inactive before teardown.
    mouse_.QueueInputReport({6, buttonEvent(2), 0x00});
    EXPECT_TRUE(settled([&] { return !mouse_.FireKeyActive(); }));
}

}  // namespace
