/*
 * Builds the window's icon record and passes it to g_notifyIcon, so adds, modifies and deletes all
 * go through one replaceable call.
 */
#include "ui/window/tray_icon.h"

#include <cwchar>

#include "ui/window/window_messages.h"

TrayNotifier g_notifyIcon = Shell_NotifyIconW;

bool SendTrayRequest(HWND window, HICON icon, DWORD request, const wchar_t* tip)
{
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V3_SIZE;
    data.hWnd = window;
    data.uID = TRAY_ICON_ID;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAY_NOTIFY;
    data.hIcon = icon;
    // Copies at most one character short of the field, so the zeroed last slot always ends a tip
    // that is too long.
    std::wcsncpy(data.szTip, tip, sizeof(data.szTip) / sizeof(data.szTip[0]) - 1);
    return g_notifyIcon(request, &data) != FALSE;
}

UINT TaskbarCreatedMessage()
{
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}
