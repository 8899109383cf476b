/*
 * A named mutex turns away a second start of the program, restoring the first copy's window by its
 * title instead. The copy that goes on sets up the common controls, points the process-wide
 * profile-file and prompt seams at Win32 versions for as long as the main window runs, then clears
 * them, and records the window's result as the exit status.
 */
#include "app/tev_kestra_app.h"

#include <commctrl.h>

#include "base/module_path.h"
#include "base/program_folder.h"
#include "device/program_device_link.h"
#include "macros/macro_commands.h"
#include "macros/win32_profile_files.h"
#include "settings/settings_state.h"
#include "ui/popups/win32_user_prompts.h"
#include "ui/window/main_window.h"
#include "ui/window/main_window_run.h"
#include "winlib/start_note.h"
#include "winlib/unique_handle.h"

CTEV_KestraApp::CTEV_KestraApp()
{
    std::lock_guard lock(g_settingsMutex);
    g_programFolder = FolderOfModulePath(ModuleFilePath());
}

BOOL CTEV_KestraApp::InitInstance()
{
    // Held for the life of the process.
    static UniqueHandle instanceMutex;
    instanceMutex.Reset(CreateMutexW(nullptr, FALSE, kSingleInstanceMutexName));
    // CreateMutexW still returns a handle when the name is taken, so this check, not a null
    // handle, is what detects the other copy.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        if (HWND first = FindWindowW(nullptr, kMainWindowTitle)) ShowWindow(first, SW_RESTORE);
        WriteStartNote("another copy of the program runs: it is shown and this start ends");
        instanceMutex.Reset();
        return FALSE;
    }

    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    Win32ProfileFiles files;
    SetProfileFiles(&files);
    Win32UserPrompts prompts;
    SetPrompts(&prompts);
    SetExitStatus(RunMainWindow([] { return std::make_unique<CTEV_KestraDlg>(); }));
    // Cleared in reverse order before the locals they point at go out of scope.
    SetPrompts(nullptr);
    SetProfileFiles(nullptr);
    return FALSE;
}
