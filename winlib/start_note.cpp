/*
 * Writes the line plus a newline straight to standard error, and does nothing when the process has
 * no such handle.
 */
#include "winlib/start_note.h"

#include <windows.h>

void WriteStartNote(const std::string& line)
{
    const HANDLE out = GetStdHandle(STD_ERROR_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}
