#include "settings/config_import.h"

#include <windows.h>

#include <mutex>

#include "settings/config_ini_file.h"
#include "settings/ini_value.h"
#include "settings/profile_reset.h"
#include "settings/settings_state.h"
#include "winlib/wide.h"

bool ReplaceWithImportedConfig(const std::u16string& source, const std::u16string& target)
{
    // Read before the replace takes config.ini's own lock: the device threads take that lock
    // while they hold the settings, so the settings must never be taken inside it.
    uint32_t curConfig = 0;
    uint32_t english = 0;
    {
        std::scoped_lock lock(g_settingsMutex);
        curConfig = g_curConfig;
        english = g_languageEnglish;
    }
    return ReplaceFileWith(target, [&](const std::u16string& staged) {
        if (CopyFileW(AsWide(source), AsWide(staged), FALSE) == FALSE || !ClearReadOnly(staged)) return false;
        // The copy is checked, not the chosen file: what is checked is what goes in place.
        ConfigIniFile copy(staged);
        // Written as WriteCurConfig and WriteVerSel write them, without the settings they take.
        return IsWholeConfiguration(copy) &&
               copy.PutString(u"Init", u"CurConfig", FormatIniInt(static_cast<int32_t>(curConfig))) &&
               copy.PutString(u"Init", u"VER_SEL", FormatIniInt(static_cast<int32_t>(english)));
    });
}
