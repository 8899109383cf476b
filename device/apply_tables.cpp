/*
 * Defines the tables an apply fills and the device threads read, and derives each profile button's
 * fire, profile and DPI flags from the saved assignments. ResetApplyTables returns every table
 * here but the constant slot order, plus g_appliedAssignments, to its zero start value.
 */
#include "device/apply_tables.h"

#include "settings/settings_state.h"

ProfileSlotCodes g_buttonDeviceCodes{};
// Button i sits in slot i + 1, so the slot index g_buttonSlotOrder[i] - 1 is i itself.
const std::array<uint8_t, DeviceMemoryMap::Buttons> g_buttonSlotOrder{1, 2, 3, 4, 5, 6, 7, 8, 9};
ProfileSlotCodes g_slotDeviceCodes{};
ProfileSlotValues g_slotAssignments{};
ProfileButtonFlags g_buttonFireFlag{};
ProfileButtonFlags g_buttonProfileFlag{};
ProfileButtonFlags g_buttonDpiFlag{};
std::array<uint8_t, 6> g_dpiCodes{};
uint32_t g_mouseProfile = 0;

void TakeButtonFunctionsFromProfiles()
{
    for (int p = 0; p < DeviceMemoryMap::Profiles; ++p) {
        for (int i = 0; i < DeviceMemoryMap::Buttons; ++i) {
            const uint32_t assignment = g_buttonAssignments[p][i];
            const DeviceAssignment a = TranslateAssignment(assignment);
            // The assignment and its three flags are stored together, so the button-action turn
            // never pairs flags with a different assignment.
            g_appliedAssignments[p][i] = assignment;
            g_buttonFireFlag[p][i] = a.fireFlag;
            g_buttonProfileFlag[p][i] = a.profileFlag;
            g_buttonDpiFlag[p][i] = a.dpiFlag;
        }
    }
}

uint8_t g_ledDeviceMode = 0;
uint8_t g_ledDeviceFlag = 0;
uint8_t g_ledSpeedOverride = 0;

// Indexed group * 12 + macro: group 2, macro 5 is entry 29.
std::array<uint16_t, 10 * 12> g_fileMacroStreamSize{};
std::array<uint16_t, 13> g_constMacroStreamSize{};
ProfileSlotValues g_slotMacroAddress{};
ProfileSlotValues g_slotKeyUsage{};
ProfileSlotValues g_slotConsumerUsage{};
uint32_t g_slot0MacroAddress = 0;
uint32_t g_slot0MacroSize = 0;
Slot0StreamTarget g_slot0StreamTarget;

uint32_t g_settingsApplied = 0;
uint8_t g_deviceOptionNibble = 0;

void ResetApplyTables()
{
    g_buttonDeviceCodes = {};
    g_slotDeviceCodes = {};
    g_slotAssignments = {};
    g_buttonFireFlag = {};
    g_buttonProfileFlag = {};
    g_buttonDpiFlag = {};
    g_dpiCodes = {};
    g_mouseProfile = 0;
    g_appliedAssignments = {};
    g_ledDeviceMode = 0;
    g_ledDeviceFlag = 0;
    g_ledSpeedOverride = 0;
    g_fileMacroStreamSize = {};
    g_constMacroStreamSize = {};
    g_slotMacroAddress = {};
    g_slotKeyUsage = {};
    g_slotConsumerUsage = {};
    g_slot0MacroAddress = 0;
    g_slot0MacroSize = 0;
    // With applied false again, a step sends no slot-0 stream until an apply places one.
    g_slot0StreamTarget = {};
    g_settingsApplied = 0;
    g_deviceOptionNibble = 0;
}
