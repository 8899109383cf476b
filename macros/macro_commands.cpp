/*
 * Binds the file-level macro operations to one program-wide ProfileFiles and to the current
 * language's key conversions, so callers pass only paths and indices. The files pointer is atomic,
 * so setting and reading it need no lock. It is not owned here, and an empty in-memory set is used
 * while none is set.
 */
#include "macros/macro_commands.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "macros/memory_profile_files.h"
#include "settings/key_vocabulary.h"
#include "settings/settings_state.h"

namespace {
// The fallback GetProfileFiles returns while no files are set.
MemoryProfileFiles g_noFiles;
std::atomic<ProfileFiles*> g_profileFiles{nullptr};
}  // namespace

// Built on each call from the current language's conversion functions.
MacroKeyLayout CurrentMacroKeyLayout() { return {HidUsageToVk, VkToHidUsage}; }

ProfileFiles& GetProfileFiles()
{
    ProfileFiles* files = g_profileFiles.load();
    return files ? *files : g_noFiles;
}

void SetProfileFiles(ProfileFiles* files) { g_profileFiles.store(files); }

void SaveMacroToFile(const std::u16string& path, uint32_t macro)
{
    SaveMacroToFile(GetProfileFiles(), CurrentMacroKeyLayout(), path, macro);
}

void SaveAllMacrosToFile(const std::u16string& path)
{
    SaveAllMacrosToFile(GetProfileFiles(), CurrentMacroKeyLayout(), path);
}

void ReadMacroFile(const std::u16string& path) { ReadMacroFile(GetProfileFiles(), CurrentMacroKeyLayout(), path); }

void ReadConstMacroFile(const std::u16string& path)
{
    ReadConstMacroFile(GetProfileFiles(), CurrentMacroKeyLayout(), path);
}

MacroRecord& LoadMacroFromFile(MacroRecord& out, uint32_t group, uint32_t macro)
{
    // The folder depends on the language flag: INI_EN for English, INI_CN otherwise, under
    // g_skinFolder.
    const std::u16string folder = g_skinFolder + (g_languageEnglish != 0 ? u"\\INI_EN\\macro\\" : u"\\INI_CN\\macro\\");
    return LoadMacroFromFile(GetProfileFiles(), CurrentMacroKeyLayout(), folder, out, group, macro);
}

// The open macro's index must be below both g_macroCount and kGroupMacroLimit.
bool OpenMacroExists() { return g_macroCount != 0 && g_currentMacro < std::min<uint16_t>(g_macroCount, kGroupMacroLimit); }

void SaveOpenMacro()
{
    // Nothing is written unless the open group's index is within g_macroGroupCount and the macro
    // exists.
    if (g_macroGroupCount != 0 && g_currentGroup < g_macroGroupCount && OpenMacroExists())
        SaveMacroToFile(GroupFilePath(g_macroFolder, g_currentGroup), g_currentMacro);
}

void LoadMacroGroups() { LoadMacroGroups(GetProfileFiles(), CurrentMacroKeyLayout(), g_macroFolder); }

bool SaveMacroGroups(std::function<void(bool listed)> listed)
{
    return SaveMacroGroups(GetProfileFiles(), g_macroFolder, std::move(listed));
}

bool LoadGroupFile(uint8_t group, bool parse)
{
    return LoadGroupFile(GetProfileFiles(), CurrentMacroKeyLayout(), g_macroFolder, group, parse);
}

void LoadGroupMacroNames() { LoadGroupMacroNames(GetProfileFiles(), g_macroFolder); }
