#pragma once
// The main window's notification-area icon as the shell is asked for it, and the shell's word
// that its taskbar was made anew (after a start at logon that ran before it, or a restart of the
// shell): every icon it held is gone then.
#include <windows.h>
#include <shellapi.h>

// The shell's icon call; tests put a shell of their own here.
using TrayNotifier = BOOL(WINAPI*)(DWORD request, NOTIFYICONDATAW* data);
extern TrayNotifier g_notifyIcon;

// Sends `request` (NIM_ADD, NIM_MODIFY, NIM_DELETE) for the window's icon with this tip; true
// when the shell took it.
bool SendTrayRequest(HWND window, HICON icon, DWORD request, const wchar_t* tip);

// The registered "TaskbarCreated" message the shell broadcasts to every top-level window.
UINT TaskbarCreatedMessage();
