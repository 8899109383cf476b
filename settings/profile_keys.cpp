/*
 * Builds each table of profile keys once: every key has a name, a read buffer, an index and a
 * captureless function that puts the number read into a settings global. ForEachKeyLoaded walks
 * these tables in load order and pairs each key with the section it is read from and the profile
 * row it fills. LoadProfile stores values by that walk and HoldsEveryKeyLoaded checks for keys by
 * the same walk, so the two cannot list different keys.
 */
#include "settings/profile_keys.h"

#include "settings/ini_value.h"
#include "settings/profile_store.h"
#include "settings/settings_state.h"

// The number goes through FormatIniInt, the formatting the values use, so these names match the
// ones the saves build with this same function.
std::u16string NumberedKey(const std::u16string& name, size_t number)
{
    return name + FormatIniInt(static_cast<int32_t>(number));
}

namespace {

// Keeps the bits of the number: a -1 that is read becomes 4294967295, and the save's cast back to
// int32_t writes -1 again.
uint32_t Word(int32_t value) { return static_cast<uint32_t>(value); }
// An 8-bit global keeps the low 8 bits of the number.
uint8_t Byte(int32_t value) { return static_cast<uint8_t>(value); }

using Store = void (*)(size_t profile, size_t index, int32_t value);

// Store is a plain function pointer, so only captureless lambdas fit. The key's own index is
// handed back to it at load time, which lets one lambda serve every button or level of a loop.
void Add(std::vector<ProfileKey>& keys, std::u16string name, size_t chars, Store store, size_t index = 0)
{
    keys.push_back(ProfileKey{std::move(name), chars, index, store});
}

// R, G and B of a colour, each read with the long buffer.
void AddChannels(std::vector<ProfileKey>& keys, const std::u16string& prefix, size_t index, Store red, Store green, Store blue)
{
    // With the prefix DPI2 the three keys are DPI2_R, DPI2_G and DPI2_B, all with the same index,
    // so the three stores fill channels 0, 1 and 2 of one colour.
    Add(keys, prefix + u"_R", kLongValueChars, red, index);
    Add(keys, prefix + u"_G", kLongValueChars, green, index);
    Add(keys, prefix + u"_B", kLongValueChars, blue, index);
}

std::vector<ProfileKey> MakeButtonKeys()
{
    std::vector<ProfileKey> keys;
    for (size_t i = 0; i < kMouseButtonCount; ++i) {
        Add(keys, NumberedKey(u"K", i), kShortValueChars,
            [](size_t p, size_t b, int32_t v) { g_buttonAssignments[p][b] = Word(v); }, i);
    }
    return keys;
}

std::vector<ProfileKey> MakeReactionKeys()
{
    std::vector<ProfileKey> keys;
    for (size_t i = 0; i < kMouseButtonCount; ++i) {
        Add(keys, NumberedKey(u"LED_REACT_EN", i), kShortValueChars,
            [](size_t p, size_t b, int32_t v) { g_ledReactEnabled[p][b] = Word(v); }, i);
        Add(keys, NumberedKey(u"LED_REACT_TYPE", i), kShortValueChars,
            [](size_t p, size_t b, int32_t v) { g_ledReactType[p][b] = Word(v); }, i);
    }
    return keys;
}

std::vector<ProfileKey> MakeProgramWideKeys()
{
    std::vector<ProfileKey> keys;
    const size_t S = kShortValueChars;
    // These lambdas ignore the profile argument: each global they set has one value for the whole
    // program, and ForEachKeyLoaded passes 0.
    Add(keys, u"WHEEL_STATUS", S, [](size_t, size_t, int32_t v) { g_wheelStatus = Word(v); });
    Add(keys, u"DPI_LEVEL", S, [](size_t, size_t, int32_t v) { g_dpiLevel = Word(v); });
    for (size_t i = 0; i < kDpiLevelCount; ++i) {
        Add(keys, NumberedKey(u"DPI_SET", i), kLongValueChars, [](size_t, size_t l, int32_t v) { g_dpiSet[l] = Byte(v); }, i);
        // Any nonzero value loads as 1: 5 stores 1, and 0 stores 0.
        Add(keys, NumberedKey(u"DPI_SET_EN", i), kLongValueChars,
            [](size_t, size_t l, int32_t v) { g_dpiSetEnabled[l] = v != 0 ? 1 : 0; }, i);
        AddChannels(keys, NumberedKey(u"DPI", i), i, [](size_t, size_t l, int32_t v) { g_dpiColours[l][0] = Word(v); },
                    [](size_t, size_t l, int32_t v) { g_dpiColours[l][1] = Word(v); },
                    [](size_t, size_t l, int32_t v) { g_dpiColours[l][2] = Word(v); });
    }
    Add(keys, u"LED_TYPE", S, [](size_t, size_t, int32_t v) { g_ledType = Byte(v); });
    for (size_t i = 0; i < kLedTypeCount; ++i) {
        Add(keys, NumberedKey(u"LED_TYPE_SW_EN", i), S,
            [](size_t, size_t e, int32_t v) { g_ledTypeSwitchEnabled[e] = Word(v); }, i);
    }
    Add(keys, u"LED_CYCTIME", S, [](size_t, size_t, int32_t v) { g_ledCycleTime = Byte(v); });
    Add(keys, u"LED_FEATURE_DIREC", S, [](size_t, size_t, int32_t v) { g_ledDirection = Word(v); });
    Add(keys, u"LED_FEATURE_SYMMETRY", S, [](size_t, size_t, int32_t v) { g_ledSymmetry = Word(v); });
    Add(keys, u"LED_BRIGHT", S, [](size_t, size_t, int32_t v) { g_ledBrightness = Word(v); });
    for (size_t i = 0; i < kUserColourCount; ++i) {
        AddChannels(keys, NumberedKey(u"LED_USER", i), i,
                    [](size_t, size_t c, int32_t v) { g_ledUserColours[c][0] = Word(v); },
                    [](size_t, size_t c, int32_t v) { g_ledUserColours[c][1] = Word(v); },
                    [](size_t, size_t c, int32_t v) { g_ledUserColours[c][2] = Word(v); });
    }
    Add(keys, u"CYC_7COL_EN", S, [](size_t, size_t, int32_t v) { g_cycleColourMask = Byte(v); });
    Add(keys, u"DPI_SPEED", S, [](size_t, size_t, int32_t v) { g_pointerSpeed = Byte(v); });
    Add(keys, u"WHEEL_SPEED", S, [](size_t, size_t, int32_t v) { g_wheelSpeed = Byte(v); });
    Add(keys, u"USB_SPEED", S, [](size_t, size_t, int32_t v) { g_usbSpeed = Byte(v); });
    Add(keys, u"FIRE_TIME", S, [](size_t, size_t, int32_t v) { g_fireTime = Word(v); });
    return keys;
}

}  // namespace

// Built on the first call and kept for the program's life. C++ runs the initialisation once even
// when threads call at the same time, so the returned reference stays valid.
const std::vector<ProfileKey>& ButtonKeys()
{
    static const std::vector<ProfileKey> keys = MakeButtonKeys();
    return keys;
}

const std::vector<ProfileKey>& ReactionKeys()
{
    static const std::vector<ProfileKey> keys = MakeReactionKeys();
    return keys;
}

const std::vector<ProfileKey>& ProgramWideKeys()
{
    static const std::vector<ProfileKey> keys = MakeProgramWideKeys();
    return keys;
}

// With n 3, no reset and current profile 1, the walk reads K0..K8 of Config1..Config4 into rows
// 0..3, the program-wide keys of Config3, and the reactions of Config3 into row 1. It then reads
// the reactions of Config1, Config3 and Config4 into rows 0, 2 and 3.
void ForEachKeyLoaded(int n, bool reset, size_t currentProfile,
                      const std::function<void(const std::u16string& section, const ProfileKey& key, size_t profile)>& visit)
{
    for (size_t p = 0; p < kProfileCount; ++p) {
        // No CfgReset1 is read, because LoadProfile fills row 0 from the program's default
        // assignments before this walk.
        if (reset && p == 0) continue;
        const std::u16string section = ProfileSectionName(reset, static_cast<int>(p + 1));
        for (const ProfileKey& key : ButtonKeys()) visit(section, key, p);
    }
    const std::u16string loaded = ProfileSectionName(reset, n);
    for (const ProfileKey& key : ProgramWideKeys()) visit(loaded, key, 0);
    // A current profile out of range reads no reactions from section n. Without a reset, the loop
    // below then reads all four rows from their own sections, since no row equals it.
    if (currentProfile < kProfileCount) {
        for (const ProfileKey& key : ReactionKeys()) visit(loaded, key, currentProfile);
    }
    // A reset returns the current profile's reactions to the factory values only; the other
    // profiles keep the rows the start-up loaded from their own sections. Otherwise every save
    // writes all four rows back, so they come from their own sections too.
    if (reset) return;
    for (size_t p = 0; p < kProfileCount; ++p) {
        if (p == currentProfile) continue;
        const std::u16string section = ProfileSectionName(false, static_cast<int>(p + 1));
        for (const ProfileKey& key : ReactionKeys()) visit(section, key, p);
    }
}
