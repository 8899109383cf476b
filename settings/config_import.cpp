#include "settings/config_import.h"

#include <windows.h>

#include <mutex>

#include "settings/config_ini_file.h"
#include "settings/profile_reset.h"
#include "settings/profile_store.h"
#include "settings/settings_state.h"
#include "winlib/wide.h"

bool ReplaceWithImportedConfig(const std::u16string& source, const std::u16string& target)
{
    return ReplaceFileWith(target, [&](const std::u16string& staged) {
        if (CopyFileW(AsWide(source), AsWide(staged), FALSE) == FALSE || !ClearReadOnly(staged)) return false;
        // The copy is checked, not the chosen file: what is checked is what goes in place.
        ConfigIniFile copy(staged);
        if (!IsWholeConfiguration(copy)) return false;
        std::scoped_lock lock(g_settingsMutex);
        return WriteCurConfig(copy, g_curConfig) && WriteVerSel(copy, g_languageEnglish);
    });
}
