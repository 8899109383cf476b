/*
 * Defines the storage for every settings global the header declares, and the helpers that keep
 * their derived forms in step. Each global starts zeroed or empty, except g_fireTime, which starts
 * at kDefaultFireTime. ResetSettingsState returns them all to those start values under the lock.
 * RecomputeColourRefs derives the display colours from the stored channels. The mask pair converts
 * between the seven per-slot cycle-colour flags and the packed byte. The two cycle-colour forms
 * are separate storage, so a caller that changes one calls the matching helper before the other
 * form is read or saved.
 */
#include "settings/settings_state.h"

// Recursive, so a thread that already holds it, such as a load or a profile switch, can call
// ResetSettingsState or another locked operation without deadlocking itself.
std::recursive_mutex g_settingsMutex;

std::array<std::array<ButtonAssignmentCode, kMouseButtonCount>, kProfileCount> g_buttonAssignments{};
ProfileButtonTable g_appliedAssignments{};
uint32_t g_currentProfile = 0;
uint32_t g_curConfig = 0;

uint32_t g_dpiLevel = 0;
std::array<uint8_t, kDpiLevelCount> g_dpiSet{};
std::array<uint32_t, kDpiLevelCount> g_dpiBarPos{};
std::array<uint8_t, kDpiLevelCount> g_dpiSetEnabled{};
std::array<std::array<uint32_t, 3>, kDpiLevelCount> g_dpiColours{};
std::array<ColorRef, kDpiLevelCount> g_dpiColourRefs{};

uint8_t g_ledType = 0;
uint8_t g_ledMode = 0;
std::array<uint32_t, kLedTypeCount> g_ledTypeSwitchEnabled{};
uint8_t g_ledCycleTime = 0;
uint32_t g_ledUserColourEnabled = 0;
std::array<uint32_t, kUserColourCount> g_cycleColourEnabled{};
uint8_t g_cycleColourMask = 0;
uint32_t g_ledFeatureSColor = 0;
uint32_t g_ledSymmetry = 0;
uint32_t g_ledDirection = 0;
uint32_t g_ledBrightness = 0;
ProfileButtonTable g_ledReactEnabled{};
ProfileButtonTable g_ledReactType{};
std::array<std::array<uint32_t, 3>, kUserColourCount> g_ledUserColours{};
std::array<ColorRef, kUserColourCount> g_ledUserColourRefs{};

uint8_t g_pointerSpeed = 0;
uint8_t g_wheelSpeed = 0;
uint32_t g_wheelStatus = 0;
uint8_t g_usbSpeed = 0;
// Not zero at start, and ResetSettingsState puts back this same value rather than zero.
uint32_t g_fireTime = kDefaultFireTime;

uint32_t g_languageEnglish = 0;

std::u16string g_programFolder;
std::u16string g_skinFolder;
std::u16string g_configFolder;
std::u16string g_configIniPath;
std::u16string g_macroFolder;
std::u16string g_macroResetFolder;
std::u16string g_mainMaskPath;
std::u16string g_configSection;
std::u16string g_curConfigText;
std::u16string g_verSelText;

std::array<std::u16string, 48> g_functionNames;
std::array<std::u16string, 4> g_profileNames;
std::array<std::u16string, 3> g_warningTexts;
std::array<std::u16string, kLedTypeCount> g_ledTypeNames;
std::array<std::u16string, 9> g_lightModeNames;
std::array<std::u16string, AssignmentCodes::kMacroGroups> g_macroGroupNames;
std::array<std::u16string, AssignmentCodes::kMacroGroups * AssignmentCodes::kMacrosPerGroup> g_groupMacroNames;

void ResetSettingsState()
{
    // The lock is held for the whole reset, so no other thread sees a mix of cleared and old
    // values, such as profile 0 with a previous DPI level.
    std::scoped_lock lock(g_settingsMutex);
    g_buttonAssignments = {};
    g_currentProfile = 0;
    g_curConfig = 0;
    g_dpiLevel = 0;
    g_dpiSet = {};
    g_dpiBarPos = {};
    g_dpiSetEnabled = {};
    g_dpiColours = {};
    g_dpiColourRefs = {};
    g_ledType = 0;
    g_ledMode = 0;
    g_ledTypeSwitchEnabled = {};
    g_ledCycleTime = 0;
    g_ledUserColourEnabled = 0;
    g_cycleColourEnabled = {};
    g_cycleColourMask = 0;
    g_ledFeatureSColor = 0;
    g_ledSymmetry = 0;
    g_ledDirection = 0;
    g_ledBrightness = 0;
    g_ledReactEnabled = {};
    g_ledReactType = {};
    g_ledUserColours = {};
    g_ledUserColourRefs = {};
    g_pointerSpeed = 0;
    g_wheelSpeed = 0;
    g_wheelStatus = 0;
    g_usbSpeed = 0;
    g_fireTime = kDefaultFireTime;
    g_languageEnglish = 0;
    // Each text is cleared in place through a pointer list, so the strings are emptied rather than
    // replaced one assignment at a time.
    for (std::u16string* text : {&g_programFolder, &g_skinFolder, &g_configFolder, &g_configIniPath, &g_macroFolder,
                                 &g_macroResetFolder, &g_mainMaskPath, &g_configSection, &g_curConfigText,
                                 &g_verSelText}) {
        text->clear();
    }
    g_functionNames = {};
    g_profileNames = {};
    g_warningTexts = {};
    g_ledTypeNames = {};
    g_lightModeNames = {};
    g_macroGroupNames = {};
    g_groupMacroNames = {};
}

void RecomputeColourRefs()
{
    // Both reference arrays have the same counts as their stored-channel arrays, so index i always
    // pairs a level or slot with its own display colour.
    for (size_t i = 0; i < g_dpiColours.size(); ++i) g_dpiColourRefs[i] = ColorRefFromStored(g_dpiColours[i]);
    for (size_t i = 0; i < g_ledUserColours.size(); ++i) g_ledUserColourRefs[i] = ColorRefFromStored(g_ledUserColours[i]);
}

void RebuildCycleColourMask()
{
    // The mask is built from scratch, so a bit of a flag now off never survives from the old mask.
    uint8_t mask = 0;
    for (size_t k = 0; k < g_cycleColourEnabled.size(); ++k) {
        // Any non-zero flag counts as on. Example: flags {1,0,2,0,0,0,0} give bits 0 and 2, a mask
        // of 5. Seven slots use bits 0..6 only, which fits the 8-bit result.
        if (g_cycleColourEnabled[k] != 0) mask = static_cast<uint8_t>(mask | 1u << k);
    }
    g_cycleColourMask = mask;
}

void SplitCycleColourMask()
{
    // Each flag becomes exactly 0 or 1, and bit 7 of the mask is never read. Example: mask 5 gives
    // flags 1,0,1,0,0,0,0.
    for (size_t k = 0; k < g_cycleColourEnabled.size(); ++k) g_cycleColourEnabled[k] = (g_cycleColourMask >> k) & 1u;
}
