#pragma once
// Standard error led into a file of a fresh folder while this lives; Text() reads what was
// written so far. Restores the handle it replaced.
#include <windows.h>

#include <string>

#include "tests/temp_folder.h"
#include "winlib/unique_handle.h"

class StandardErrorCapture {
public:
    StandardErrorCapture()
        : previous_(GetStdHandle(STD_ERROR_HANDLE)),
          file_(CreateFileW((folder_ / "stderr.txt").wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        SetStdHandle(STD_ERROR_HANDLE, file_.Get());
    }
    ~StandardErrorCapture() { SetStdHandle(STD_ERROR_HANDLE, previous_); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    std::string Text() const { return folder_.Read("stderr.txt"); }

private:
    TempFolder folder_;
    HANDLE previous_;
    UniqueHandle file_;
};
