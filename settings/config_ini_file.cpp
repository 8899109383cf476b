/*
 * Puts config.ini behind IniSource through the private-profile functions. Reads and writes pass
 * through ReadCurrentFile and WriteCurrentFile, so they see a save's waiting copy. Rewrite points
 * path_ at a staged copy while `writes` runs, so this object's own GetString and PutString reach
 * that copy. The path-taking functions at the end each wrap the path in a ConfigIniFile for a
 * single call to the IniSource overload.
 */
#include "settings/config_ini_file.h"

#include <windows.h>

#include <vector>

#include "settings/profile_store.h"
#include "winlib/wide.h"

size_t ConfigIniFile::GetString(const std::u16string& section, const std::u16string& key, std::span<char16_t> buffer)
{
    // An empty buffer returns 0 without a read, because the call needs room for its terminating
    // null.
    if (buffer.empty()) return 0;
    size_t copied = 0;
    ReadCurrentFile(path_, [&](const std::u16string& current) {
        // No default text: a missing key reads as "".
        copied = GetPrivateProfileStringW(AsWide(section), AsWide(key), L"", reinterpret_cast<wchar_t*>(buffer.data()),
                                          static_cast<DWORD>(buffer.size()), AsWide(current));
    });
    return copied;
}

bool ConfigIniFile::PutString(const std::u16string& section, const std::u16string& key, const std::u16string& value)
{
    // By value: a write a waiting copy refused is made into it later.
    return WriteCurrentFile(path_, [section, key, value](const std::u16string& target) {
        return WritePrivateProfileStringW(AsWide(section), AsWide(key), AsWide(value), AsWide(target)) != FALSE;
    });
}

bool ConfigIniFile::Rewrite(const std::function<bool()>& writes)
{
    // The name is copied because path_ is reassigned inside the callback, while RewriteIniFile
    // still refers to the file's own name.
    const std::u16string target = path_;
    return RewriteIniFile(target, [&](const std::u16string& staged) {
        // Back to the file itself when `writes` returns or throws.
        struct PathBack {
            std::u16string& path;
            std::u16string target;
            ~PathBack() { path = std::move(target); }
        } back{path_, target};
        // While the writes run, ReadCurrentFile and WriteCurrentFile are handed the staged copy's
        // path and treat it as a file of its own.
        path_ = staged;
        return writes();
    });
}

std::optional<std::u16string> ConfigIniFile::GetSection(const std::u16string& section)
{
    IniSectionText text;
    ReadCurrentFile(path_, [&](const std::u16string& current) { text = ReadIniSection(current, section); });
    // A section that was cut is reported as missing, not as partial text.
    if (!text.whole) return std::nullopt;
    return std::move(text.lines);
}

IniSectionText ReadIniSection(const std::u16string& iniPath, const std::u16string& section)
{
    // The buffer grows by a factor of 4, from 16384 to 65536 to 262144 to 1048576 characters, then
    // stops.
    constexpr DWORD kFirstSectionChars = 16 * 1024;
    constexpr DWORD kMaxSectionChars = 1024 * 1024;
    std::vector<wchar_t> buffer(kFirstSectionChars);
    for (;;) {
        const DWORD copied =
            GetPrivateProfileSectionW(AsWide(section), buffer.data(), static_cast<DWORD>(buffer.size()), AsWide(iniPath));
        // A full buffer reads as its size - 2: try a larger one.
        const bool whole = copied + 2 < buffer.size();
        // At the cap the text is returned cut, with `whole` false.
        if (whole || buffer.size() >= kMaxSectionChars) return {FromWide(buffer.data(), copied), whole};
        buffer.resize(buffer.size() * 4);
    }
}

bool ConfigHoldsStartProfile(const std::u16string& iniPath)
{
    // Each wrapper builds a fresh ConfigIniFile, so no path or state carries over between calls.
    ConfigIniFile ini(iniPath);
    return HoldsStartProfile(ini);
}

void LoadProfile(const std::u16string& iniPath, int n, bool reset)
{
    ConfigIniFile ini(iniPath);
    LoadProfile(ini, n, reset);
}

void SaveConfigToIni(const std::u16string& iniPath, int n)
{
    ConfigIniFile ini(iniPath);
    SaveConfigToIni(ini, n);
}

bool SaveDpiLevel(const std::u16string& iniPath, int n)
{
    ConfigIniFile ini(iniPath);
    return SaveDpiLevel(ini, n);
}

void SaveChangedAssignments(const std::u16string& iniPath, const ProfileButtonTable& before)
{
    ConfigIniFile ini(iniPath);
    SaveChangedAssignments(ini, before);
}

bool LoadInitSection(const std::u16string& iniPath)
{
    ConfigIniFile ini(iniPath);
    return LoadInitSection(ini);
}

bool WriteCurConfig(const std::u16string& iniPath, uint32_t profileNumber)
{
    ConfigIniFile ini(iniPath);
    return WriteCurConfig(ini, profileNumber);
}

bool WriteVerSel(const std::u16string& iniPath, uint32_t language)
{
    ConfigIniFile ini(iniPath);
    return WriteVerSel(ini, language);
}
