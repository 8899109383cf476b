/*
 * Moves the settings globals to and from the profile store while holding g_settingsMutex. Loads go
 * through a SectionCachedIni, which reads each section once, and store each value by the key
 * table's walk. Saves write all four Config sections inside one IniSource::Rewrite, with the
 * source wrapped in CheckedWrites to learn whether every write went through. The saves open an
 * AfterLocks before taking the lock and report a failure only after unlocking. The Init section
 * holds the start profile and the language.
 */
#include "settings/profile_store.h"

#include <array>
#include <mutex>
#include <vector>

#include "base/after_locks.h"
#include "settings/file_write_failure.h"
#include "settings/ini_value.h"
#include "settings/profile_keys.h"
#include "settings/section_cached_ini.h"
#include "settings/settings_state.h"

namespace {

const std::u16string kInitSection = u"Init";

// Whether `section` has a value for `key` (an empty one loads as 0 too).
bool HoldsKey(IniSource& ini, const std::u16string& section, const std::u16string& key)
{
    std::array<char16_t, kLongValueChars> value{};
    return ini.GetString(section, key, value) != 0;
}

bool Write(IniSource& ini, const std::u16string& section, const std::u16string& key, uint32_t value)
{
    // Reverses Word's reinterpretation: 4294967295 is written as -1, the form the load reads back.
    return WriteIniInt(ini, section, key, static_cast<int32_t>(value));
}

void WriteChannels(IniSource& ini, const std::u16string& section, const std::u16string& prefix, const std::array<uint32_t, 3>& channels)
{
    // The results are dropped here and in SaveProfileSection; a failure is still counted when
    // `ini` is a CheckedWrites.
    Write(ini, section, prefix + u"_R", channels[0]);
    Write(ini, section, prefix + u"_G", channels[1]);
    Write(ini, section, prefix + u"_B", channels[2]);
}

// Passes the writes on to a source and notes whether every one went through.
class CheckedWrites : public IniSource {
public:
    // Holds only a reference, so it must not outlive the source it wraps. Reads pass through
    // unchanged.
    explicit CheckedWrites(IniSource& ini) : ini_(ini) {}
    size_t GetString(const std::u16string& section, const std::u16string& key, std::span<char16_t> buffer) override
    {
        return ini_.GetString(section, key, buffer);
    }
    bool PutString(const std::u16string& section, const std::u16string& key, const std::u16string& value) override
    {
        const bool written = ini_.PutString(section, key, value);
        // Once one write fails the tally stays false; a later success does not clear it.
        allWritten_ = allWritten_ && written;
        return written;
    }
    bool AllWritten() const { return allWritten_; }

private:
    IniSource& ini_;
    bool allWritten_ = true;
};

// Several keys as one change of the file (IniSource::Rewrite). Whether they all reached it.
template <typename Writes>
bool RewriteChecked(IniSource& ini, Writes writes)
{
    // The wrapper is made inside the callback, so it counts only this call's writes. Its tally is
    // what the callback gives back to Rewrite, and Rewrite's own result is what this returns.
    return ini.Rewrite([&] {
        CheckedWrites checked(ini);
        writes(checked);
        return checked.AllWritten();
    });
}

// Writes into the section the caller put in g_configSection: profile p's buttons and reactions,
// plus the program-wide values, which are the same in every section written.
void SaveProfileSection(IniSource& ini, size_t p)
{
    const std::u16string& s = g_configSection;
    for (size_t i = 0; i < kMouseButtonCount; ++i) Write(ini, s, NumberedKey(u"K", i), g_buttonAssignments[p][i]);
    Write(ini, s, u"DPI_LEVEL", g_dpiLevel);
    Write(ini, s, u"WHEEL_STATUS", g_wheelStatus);
    // The user colours are set on and written as 1 whatever they were before, as the load also
    // does.
    g_ledUserColourEnabled = 1;
    Write(ini, s, u"LED_USER_COLER_EN", 1);
    Write(ini, s, u"CYC_7COL_EN", g_cycleColourMask);
    for (size_t i = 0; i < kDpiLevelCount; ++i) {
        Write(ini, s, NumberedKey(u"DPI_SET", i), g_dpiSet[i]);
        Write(ini, s, NumberedKey(u"DPI_SET_EN", i), g_dpiSetEnabled[i] != 0 ? 1 : 0);
        WriteChannels(ini, s, NumberedKey(u"DPI", i), g_dpiColours[i]);
    }
    for (size_t i = 0; i < kUserColourCount; ++i) WriteChannels(ini, s, NumberedKey(u"LED_USER", i), g_ledUserColours[i]);
    Write(ini, s, u"LED_TYPE", g_ledType);
    for (size_t i = 0; i < kLedTypeCount; ++i) Write(ini, s, NumberedKey(u"LED_TYPE_SW_EN", i), g_ledTypeSwitchEnabled[i]);
    // LED_CYC_TIME and LED_CYCTIME both hold the cycle time, but only LED_CYCTIME is in the load's
    // table. LED_FEATURE_SCOLOR is likewise written and never loaded.
    Write(ini, s, u"LED_CYC_TIME", g_ledCycleTime);
    Write(ini, s, u"LED_FEATURE_SCOLOR", g_ledFeatureSColor);
    Write(ini, s, u"LED_FEATURE_SYMMETRY", g_ledSymmetry);
    Write(ini, s, u"LED_FEATURE_DIREC", g_ledDirection);
    Write(ini, s, u"LED_BRIGHT", g_ledBrightness);
    Write(ini, s, u"LED_CYCTIME", g_ledCycleTime);
    for (size_t i = 0; i < kMouseButtonCount; ++i) {
        Write(ini, s, NumberedKey(u"LED_REACT_EN", i), g_ledReactEnabled[p][i]);
        Write(ini, s, NumberedKey(u"LED_REACT_TYPE", i), g_ledReactType[p][i]);
    }
    Write(ini, s, u"DPI_SPEED", g_pointerSpeed);
    Write(ini, s, u"WHEEL_SPEED", g_wheelSpeed);
    Write(ini, s, u"USB_SPEED", g_usbSpeed);
    Write(ini, s, u"FIRE_TIME", g_fireTime);
}

}  // namespace

std::u16string ProfileSectionName(bool reset, int n)
{
    return (reset ? std::u16string(u"CfgReset") : std::u16string(u"Config")) + FormatIniInt(n);
}

bool HoldsProfile(IniSource& ini, const std::u16string& section) { return HoldsKey(ini, section, u"K0"); }

bool HoldsProgramWideSettings(IniSource& source, const std::u16string& section)
{
    SectionCachedIni ini(source);
    for (const ProfileKey& key : ProgramWideKeys()) {
        if (!HoldsKey(ini, section, key.name)) return false;
    }
    return true;
}

// Every key is visited, but after the first missing key the && skips the remaining reads. For n 3
// the current row is 2, so Config3's reactions are checked once as section n's and those of
// Config1, Config2 and Config4 from their own sections. An n such as 6 falls back to row 0.
bool HoldsEveryKeyLoaded(IniSource& ini, int n, bool reset)
{
    bool holds = true;
    // Which profile is current changes only the row the reactions of section n go to.
    const size_t current = n >= 1 && n <= static_cast<int>(kProfileCount) ? static_cast<size_t>(n - 1) : 0;
    ForEachKeyLoaded(n, reset, current, [&](const std::u16string& section, const ProfileKey& key, size_t) {
        holds = holds && HoldsKey(ini, section, key.name);
    });
    return holds;
}

void LoadProfile(IniSource& source, int n, bool reset)
{
    std::scoped_lock lock(g_settingsMutex);
    // Read-only from here on: each section once (the start-up's load went from some 180 file
    // opens to 4 under Wine).
    SectionCachedIni ini(source);
    g_curConfigText = FormatIniInt(n);
    g_configSection = ProfileSectionName(reset, n);

    // The walk skips row 0 on a reset, so that row is filled from the defaults here first.
    if (reset) g_buttonAssignments[0] = g_defaultButtonAssignments;
    ForEachKeyLoaded(n, reset, g_currentProfile, [&](const std::u16string& section, const ProfileKey& key, size_t profile) {
        // Each key is read with its own buffer length from the section the walk pairs it with,
        // then passed to its store along with the row and index.
        key.store(profile, key.index, ReadIniInt(ini, section, key.name, key.chars));
    });
    // What follows from the values read.
    for (size_t i = 0; i < kDpiLevelCount; ++i) {
        // These values depend on everything just read, so they are computed only after the whole
        // walk.
        g_dpiBarPos[i] = DpiBarPosition(static_cast<uint32_t>(i), g_dpiSet[i]);
        g_dpiColourRefs[i] = ColorRefFromStored(g_dpiColours[i]);
    }
    for (size_t i = 0; i < kUserColourCount; ++i) g_ledUserColourRefs[i] = ColorRefFromStored(g_ledUserColours[i]);
    g_ledMode = g_ledType;
    // Whatever the file says, the user colours are on.
    g_ledUserColourEnabled = 1;
    SplitCycleColourMask();
}

void SaveConfigToIni(IniSource& ini, int n)
{
    // The new file is put in place once the lock is released: a device thread must not wait
    // while another program's handle holds the file.
    const AfterLocks after;
    // The lock is declared after `after`, so it is destroyed first, and `after` always closes with
    // this lock released.
    std::unique_lock lock(g_settingsMutex);
    g_curConfigText = FormatIniInt(n);
    const bool written = RewriteChecked(ini, [&](IniSource& checked) {
        // All four sections go into one Rewrite. Each pass points g_configSection at Config(p+1)
        // for SaveProfileSection.
        for (size_t p = 0; p < kProfileCount; ++p) {
            g_configSection = ProfileSectionName(false, static_cast<int>(p + 1));
            SaveProfileSection(checked, p);
        }
    });
    // Told once the lock is released (by this call: a caller that holds it collects the message).
    lock.unlock();
    if (!written) ReportWriteFailure(ini.Path());
}

bool SaveDpiLevel(IniSource& ini, int n)
{
    std::scoped_lock lock(g_settingsMutex);
    g_curConfigText = FormatIniInt(n);
    g_configSection = ProfileSectionName(false, n);
    return Write(ini, g_configSection, u"DPI_LEVEL", g_dpiLevel);
}

void SaveChangedAssignments(IniSource& ini, const ProfileButtonTable& before)
{
    const AfterLocks after;
    std::unique_lock lock(g_settingsMutex);
    const bool written = RewriteChecked(ini, [&](IniSource& checked) {
        for (size_t p = 0; p < kProfileCount; ++p) {
            const std::u16string section = ProfileSectionName(false, static_cast<int>(p + 1));
            for (size_t i = 0; i < kMouseButtonCount; ++i) {
                // Only assignments that differ from `before` are written. If only profile 2's
                // button 4 changed, the one write is K4 of Config2. If nothing changed, no key is
                // written and the callback reports success.
                if (g_buttonAssignments[p][i] != before[p][i])
                    Write(checked, section, NumberedKey(u"K", i), g_buttonAssignments[p][i]);
            }
        }
    });
    lock.unlock();
    if (!written) ReportWriteFailure(ini.Path());
}

uint32_t StartProfileNumber(IniSource& ini)
{
    const int32_t curConfig = ReadIniInt(ini, kInitSection, u"CurConfig", kShortValueChars);
    // A missing or out-of-range CurConfig starts profile 1: 3 gives 3, while 0 or 7 give 1.
    return curConfig >= 1 && curConfig <= static_cast<int32_t>(kProfileCount) ? static_cast<uint32_t>(curConfig) : 1;
}

bool HoldsStartProfile(IniSource& ini)
{
    return HoldsProfile(ini, ProfileSectionName(false, static_cast<int>(StartProfileNumber(ini))));
}

bool LoadInitSection(IniSource& source)
{
    std::scoped_lock lock(g_settingsMutex);
    SectionCachedIni ini(source);
    g_curConfig = StartProfileNumber(ini);
    // StartProfileNumber keeps the number within 1..kProfileCount, so this 0-based row is always a
    // valid one.
    g_currentProfile = g_curConfig - 1;
    g_curConfigText = FormatIniInt(static_cast<int32_t>(g_curConfig));
    // Only 1 selects English; any other value, or a missing one, gives 0.
    g_languageEnglish = ReadIniInt(ini, kInitSection, u"VER_SEL", kShortValueChars) == 1 ? 1 : 0;
    std::array<char16_t, kShortValueChars> said{};
    // The result tells whether VER_SEL is present at all, separately from the value it holds.
    return ini.GetString(kInitSection, u"VER_SEL", said) != 0;
}

bool WriteCurConfig(IniSource& ini, uint32_t profileNumber)
{
    std::scoped_lock lock(g_settingsMutex);
    return Write(ini, kInitSection, u"CurConfig", profileNumber);
}

bool WriteVerSel(IniSource& ini, uint32_t language)
{
    std::scoped_lock lock(g_settingsMutex);
    g_verSelText = FormatIniInt(static_cast<int32_t>(language));
    return ini.PutString(kInitSection, u"VER_SEL", g_verSelText);
}
