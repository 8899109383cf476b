/*
 * Checks how profile settings move between the global g_ state and an ini store: full saves, loads
 * of one profile, reset and frame-profile loads, changed-button saves, DPI-level saves and the
 * Init section. Most tests fill the state or an in-memory file with values that show where each
 * value came from. They then compare the file text, the recorded reads and writes, or the globals.
 * Because the state is global and shared between calls, tests set g_currentProfile before
 * LoadProfile, since it picks which reaction row the loaded section fills. Subclasses of
 * MemoryIniFile end or fail writes, probe the settings lock, or log which thread made each access.
 */
#include "settings/profile_store.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "settings/file_write_failure.h"
#include "settings/ini_value.h"
#include "settings/profile_reset.h"
#include "tests/lock_probe.h"
#include "tests/recording_prompts.h"
#include "tests/settings/settings_fixture.h"

namespace {

using ProfileStore = SettingsTest;

// The expected text of a full save of FillDistinctState's state; several tests also take its
// Config1 key list as the full set of profile keys.
MemoryIniFile Golden() { return MemoryIniFile::FromBytes(ReadFixture("full_save.ini")); }

// Only K and one more character counts, so K0 to K8 match and a longer key such as K10 would not.
bool IsButtonKey(const std::u16string& key) { return key.size() == 2 && key[0] == u'K'; }
// rfind from position 0 only tests the prefix, so this matches LED_REACT_EN0 and LED_REACT_TYPE8
// alike.
bool IsReactionKey(const std::u16string& key) { return key.rfind(u"LED_REACT_", 0) == 0; }

// Reads of 9 characters: the DPI steps, switches and channels and the user colours.
size_t ExpectedWidth(const std::u16string& key)
{
    // DPI_SET covers DPI_SET0 and DPI_SET_EN0; the six-character DPI keys are the channels such as
    // DPI0_R, while DPI_LEVEL and DPI_SPEED have nine characters and fall to the short width.
    const bool dpi = key.rfind(u"DPI_SET", 0) == 0 || (key.rfind(u"DPI", 0) == 0 && key.size() == 6);
    // LED_USER_COLER_EN shares the prefix of the user colour channels but is read at the short
    // width.
    const bool userColour = key.rfind(u"LED_USER", 0) == 0 && key != u"LED_USER_COLER_EN";
    return dpi || userColour ? kLongValueChars : kShortValueChars;
}

// Every profile key of every section holds the section's own number: Config n holds n,
// CfgReset n holds 10 + n.
MemoryIniFile NumberedSections()
{
    const std::vector<std::u16string> keys = Golden().Keys(u"Config1");
    MemoryIniFile ini;
    // Section 3, for example, holds 3 in every key of Config3 and 13 in every key of CfgReset3, so
    // any loaded value names its source.
    for (int n = 1; n <= 6; ++n) {
        for (const std::u16string& key : keys) {
            ini.PutString(ProfileSectionName(false, n), key, FormatIniInt(n));
            ini.PutString(ProfileSectionName(true, n), key, FormatIniInt(10 + n));
        }
    }
    return ini;
}

TEST_F(ProfileStore, FullSaveWritesEveryKeyInOrderIntoTheFourProfileSections)
{
    FillDistinctState();
    RecordingIni ini;
    SaveConfigToIni(ini, 2);
    EXPECT_EQ(ini.Text(), Golden().Text());
    // Each of the four profile sections gets each of its 103 keys written exactly once.
    EXPECT_EQ(ini.writes.size(), 4u * 103u);
    // A save only writes; it never reads the file back.
    EXPECT_TRUE(ini.reads.empty());
    // After the save g_configSection names the last section written, while g_curConfigText keeps
    // the profile number passed in.
    EXPECT_EQ(g_configSection, u"Config4");
    EXPECT_EQ(g_curConfigText, u"2");
    EXPECT_EQ(g_ledUserColourEnabled, 1u);
}

TEST_F(ProfileStore, SavedSectionsDifferOnlyInButtonsAndReactions)
{
    FillDistinctState();
    MemoryIniFile ini;
    SaveConfigToIni(ini, 1);
    for (const std::u16string& key : ini.Keys(u"Config1")) {
        for (int n = 2; n <= 4; ++n) {
            // Buttons and reaction rows are per profile; every other key is program-wide and must
            // be written identically into all four sections.
            if (IsButtonKey(key) || IsReactionKey(key)) {
                continue;
            }
            EXPECT_EQ(ini.Value(u"Config1", key), ini.Value(ProfileSectionName(false, n), key)) << Utf8FromUtf16(key);
        }
    }
}

TEST_F(ProfileStore, LoadingAProfileReadsButtonsOfAllSectionsAndEverythingElseOfItsOwn)
{
    // Profile index 2 is current, so the loaded section's reaction row belongs to it.
    g_currentProfile = 2;
    RecordingIni ini(NumberedSections());
    LoadProfile(ini, 3, false);

    std::vector<std::u16string> ownKeys;
    for (const RecordingIni::Access& read : ini.reads) {
        const std::string key = Utf8FromUtf16(read.key);
        // Each read must use the buffer width its key needs, or long values would be cut short.
        EXPECT_EQ(read.width, ExpectedWidth(read.key)) << key;
        if (IsButtonKey(read.key) || IsReactionKey(read.key)) continue;
        // Buttons and reactions aside, every read comes from the loaded section alone.
        EXPECT_EQ(read.section, u"Config3") << key;
        ownKeys.push_back(read.key);
    }
    // The order in which a load reads the program-wide keys; LED_CYC_TIME is not among them, only
    // LED_CYCTIME.
    std::vector<std::u16string> expected = {u"WHEEL_STATUS", u"DPI_LEVEL"};
    for (int i = 0; i < 6; ++i) {
        const std::u16string n = FormatIniInt(i);
        for (const char16_t* key : {u"DPI_SET", u"DPI_SET_EN"}) expected.push_back(key + n);
        for (const char16_t* channel : {u"_R", u"_G", u"_B"}) expected.push_back(u"DPI" + n + channel);
    }
    expected.push_back(u"LED_TYPE");
    for (int i = 0; i < 10; ++i) expected.push_back(u"LED_TYPE_SW_EN" + FormatIniInt(i));
    for (const char16_t* key : {u"LED_CYCTIME", u"LED_FEATURE_DIREC", u"LED_FEATURE_SYMMETRY", u"LED_BRIGHT"}) expected.push_back(key);
    for (int i = 0; i < 7; ++i) {
        for (const char16_t* channel : {u"_R", u"_G", u"_B"}) expected.push_back(u"LED_USER" + FormatIniInt(i) + channel);
    }
    for (const char16_t* key : {u"CYC_7COL_EN", u"DPI_SPEED", u"WHEEL_SPEED", u"USB_SPEED", u"FIRE_TIME"}) expected.push_back(key);
    EXPECT_EQ(ownKeys, expected);

    for (uint32_t p = 0; p < 4; ++p) {
        for (uint32_t b = 0; b < 9; ++b) {
            // Each profile's buttons and reactions come from its own section, so profile p holds p
            // + 1.
            EXPECT_EQ(g_buttonAssignments[p][b], p + 1);
            EXPECT_EQ(g_ledReactEnabled[p][b], p + 1);
            EXPECT_EQ(g_ledReactType[p][b], p + 1);
        }
    }
    EXPECT_EQ(g_dpiLevel, 3u);
    EXPECT_EQ(g_fireTime, 3u);
    EXPECT_EQ(g_cycleColourMask, 3);
    // A mask of 3 has bits 0 and 1 set, so only the first two cycle colours are enabled.
    EXPECT_EQ(g_cycleColourEnabled, (std::array<uint32_t, 7>{1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(g_configSection, u"Config3");
    EXPECT_EQ(g_curConfigText, u"3");
    EXPECT_TRUE(ini.writes.empty());
}

TEST_F(ProfileStore, TheCurrentReactionRowComesFromTheLoadedSectionAndTheOthersFromTheirOwn)
{
    g_currentProfile = 0;
    MemoryIniFile ini = NumberedSections();
    // Loading section 6 with profile 0 current: profile 0's reaction row comes from Config6, the
    // other rows and all buttons from their own sections, and program-wide values such as
    // brightness from Config6.
    LoadProfile(ini, 6, false);
    EXPECT_EQ(g_ledReactEnabled[0][4], 6u);
    EXPECT_EQ(g_ledReactType[1][8], 2u);
    EXPECT_EQ(g_ledReactEnabled[3][0], 4u);
    EXPECT_EQ(g_buttonAssignments[0][0], 1u);
    EXPECT_EQ(g_ledBrightness, 6u);
}

TEST_F(ProfileStore, ResetLoadTakesDefaultButtonsForProfileOneAndEverythingElseFromTheFactorySections)
{
    g_currentProfile = 1;
    RecordingIni ini(NumberedSections());
    // The stored rows, as the start-up loaded them.
    LoadProfile(ini, 2, false);
    ini.reads.clear();
    LoadProfile(ini, 2, true);
    EXPECT_EQ(g_buttonAssignments[0], g_defaultButtonAssignments);
    // Profiles 2 to 4 take their buttons from CfgReset n, which holds 10 + n; for p = 1 that is
    // CfgReset2, giving 12.
    for (uint32_t p = 1; p < 4; ++p) EXPECT_EQ(g_buttonAssignments[p][5], 11 + p);
    EXPECT_EQ(g_ledType, 12);
    EXPECT_EQ(g_ledMode, 12);
    // Only the current profile's reactions return to the factory values.
    for (uint32_t p = 0; p < 4; ++p) {
        // Only the current profile, index 1, gets 12 from CfgReset2; the other rows keep the p + 1
        // the first load gave them.
        EXPECT_EQ(g_ledReactEnabled[p][0], p == 1 ? 12u : p + 1) << p;
        EXPECT_EQ(g_ledReactType[p][8], p == 1 ? 12u : p + 1) << p;
    }
    for (const RecordingIni::Access& read : ini.reads) {
        // Profile 1 takes the default buttons, the others only their buttons from their sections.
        if (read.section != u"CfgReset2") {
            EXPECT_TRUE(IsButtonKey(read.key)) << Utf8FromUtf16(read.section) << ' ' << Utf8FromUtf16(read.key);
            EXPECT_NE(read.section, u"CfgReset1");
        }
        // A reset load reads only factory sections, never the saved Config ones.
        EXPECT_EQ(read.section.rfind(u"CfgReset", 0), 0u) << Utf8FromUtf16(read.section);
    }
    EXPECT_EQ(g_configSection, u"CfgReset2");
    EXPECT_TRUE(ini.writes.empty());
    // A save after the reset keeps the other profiles' stored reactions.
    MemoryIniFile saved;
    // The reset changed one reaction row, so saving writes 12 into Config2 and keeps 4 in Config4.
    SaveConfigToIni(saved, 2);
    EXPECT_EQ(saved.Value(u"Config4", u"LED_REACT_EN3"), u"4");
    EXPECT_EQ(saved.Value(u"Config2", u"LED_REACT_EN3"), u"12");
}

TEST_F(ProfileStore, AFullStateSurvivesSaveAndLoadForEveryProfile)
{
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // Clearing the state between save and load means every value checked below must have come
        // from the file.
        ResetSettingsState();
        FillDistinctState();
        const auto distinct = g_buttonAssignments;
        MemoryIniFile ini;
        SaveConfigToIni(ini, n);
        const std::u16string saved = ini.Text();

        ResetSettingsState();
        g_currentProfile = static_cast<uint32_t>(n - 1);
        LoadProfile(ini, n, false);
        // The state after loading must save to the same text it was loaded from.
        EXPECT_EQ(SavedText(), saved);
        EXPECT_EQ(g_buttonAssignments, distinct);
        EXPECT_EQ(g_dpiSetEnabled, (std::array<uint8_t, 6>{0, 1, 0, 1, 0, 1}));
        EXPECT_EQ(g_ledMode, 7);
        // An empty step sits at 66 + 12 per step (126 for step 5), and the step's value is added
        // on top, 7 here.
        EXPECT_EQ(g_dpiBarPos[5], 7u + 66u + 60u);
        EXPECT_EQ(g_dpiColourRefs[2], MakeColorRef(255 - 32, 255 - 48, 255 - 208));
        EXPECT_EQ(g_ledUserColourRefs[6], MakeColorRef(255 - 96, 255 - 192, 255 - 144));
        EXPECT_EQ(g_cycleColourEnabled, (std::array<uint32_t, 7>{1, 0, 1, 0, 1, 0, 1}));
        EXPECT_EQ(g_ledTypeSwitchEnabled[9], 0xFFFFFFFFu);
        EXPECT_EQ(g_ledUserColourEnabled, 1u);
    }
}

TEST_F(ProfileStore, SavingAfterLoadingOneProfileKeepsTheOtherProfilesReactions)
{
    // Loading profile 1 and saving it again must leave the golden file byte for byte as it was,
    // which includes the other profiles' reaction rows.
    MemoryIniFile ini = Golden();
    const std::u16string before = ini.Text();
    g_currentProfile = 0;
    LoadProfile(ini, 1, false);
    SaveConfigToIni(ini, 1);
    EXPECT_EQ(ini.Text(), before);
}

// Thrown to stand for the program ending part way through a save.
struct ProgramEnd {};

// config.ini whose writes stop short: the program ends (a throw) after `writesLeft` writes, or the
// write of `failingKey` fails as on a read-only file or a full disk.
class EndingIni : public MemoryIniFile {
public:
    using MemoryIniFile::MemoryIniFile;
    bool PutString(const std::u16string& section, const std::u16string& key, const std::u16string& value) override
    {
        // The failing key is checked first, so a refused write does not use up writesLeft.
        if (key == failingKey) return false;
        // With writesLeft at n, n writes go through and the next throws; the default of -1 only
        // decrements and never reaches 0.
        if (writesLeft-- == 0) throw ProgramEnd{};
        return MemoryIniFile::PutString(section, key, value);
    }
    // A fixed path, so the text of the failure prompt can be compared.
    std::u16string Path() const override { return u"C:\\skins\\config\\config.ini"; }
    int writesLeft = -1;
    std::u16string failingKey;
};

TEST_F(ProfileStore, ASaveCutShortOrFailingLeavesTheWholeOldFileAndIsToldOnce)
{
    RecordingPrompts prompts;
    EndingIni ini(NumberedSections().Text());
    const std::u16string old = ini.Text();
    FillDistinctState();
    g_fireTime = 77;
    g_buttonAssignments[3][8] = 5;
    // After the first key, inside a section, between two sections, before the very last key.
    for (int written : {1, 50, 103, 411}) {
        ini.writesLeft = written;
        EXPECT_THROW(SaveConfigToIni(ini, 1), ProgramEnd);
        // After every cut the file text must still be the old one, with none of the partial writes
        // showing.
        EXPECT_EQ(ini.Text(), old) << written;
    }
    ProfileButtonTable before = g_buttonAssignments;
    g_buttonAssignments[0][1] = 0;
    g_buttonAssignments[2][4] = 0;
    ini.writesLeft = 1;
    // A changed-button save cut after its first write must leave the file whole too.
    EXPECT_THROW(SaveChangedAssignments(ini, before), ProgramEnd);
    EXPECT_EQ(ini.Text(), old);
    // A save ended by a throw shows no prompt.
    EXPECT_TRUE(prompts.shown.empty());

    // One key that cannot be written: nothing changes, and each save tells of it once.
    ini.writesLeft = -1;
    // K4 is written into all four sections, yet each save must report the failure only once.
    ini.failingKey = u"K4";
    SaveConfigToIni(ini, 1);
    SaveChangedAssignments(ini, before);
    EXPECT_EQ(ini.Text(), old);
    ASSERT_EQ(prompts.shown.size(), 2u);
    // The prompt shown uses the Spanish text; WriteFailureText with true gives the English one.
    EXPECT_EQ(prompts.shown[1].text, u"No se puede guardar el archivo:\nC:\\skins\\config\\config.ini");
    EXPECT_EQ(WriteFailureText(ini.Path(), true), u"Cannot save the file:\nC:\\skins\\config\\config.ini");

    ini.failingKey.clear();
    SaveConfigToIni(ini, 1);
    // Once writes succeed, the values set earlier reach the file: profile 4's button 8 and the
    // fire time.
    EXPECT_EQ(ini.Value(u"Config4", u"K8"), u"5");
    EXPECT_EQ(ini.Value(u"Config2", u"FIRE_TIME"), u"77");
    // A save that succeeds adds no prompt.
    EXPECT_EQ(prompts.shown.size(), 2u);

    // The frame button's DPI level too.
    ini.failingKey = u"DPI_LEVEL";
    // A failed write of DPI_LEVEL during a frame-profile store is reported with the same text.
    StoreAndLoadFrameProfile(ini);
    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.shown[2].text, prompts.shown[1].text);
}

TEST_F(ProfileStore, ChangedAssignmentsAloneAreWrittenIntoTheirProfilesSections)
{
    MemoryIniFile ini = NumberedSections();
    LoadProfile(ini, 1, false);
    const ProfileButtonTable before = g_buttonAssignments;
    g_fireTime = 77;  // changed elsewhere, never applied
    g_buttonAssignments[0][8] = 0;
    // 0x201 is written in decimal as 513.
    g_buttonAssignments[3][2] = 0x201;
    SaveChangedAssignments(ini, before);
    EXPECT_EQ(ini.Value(u"Config1", u"K8"), u"0");
    EXPECT_EQ(ini.Value(u"Config4", u"K2"), u"513");
    EXPECT_EQ(ini.Value(u"Config1", u"K7"), u"1");
    EXPECT_EQ(ini.Value(u"Config4", u"K1"), u"4");
    // FIRE_TIME changed in memory but is not written, since only changed buttons are saved.
    EXPECT_EQ(ini.Value(u"Config1", u"FIRE_TIME"), u"1");
    // The factory sections are never touched by a changed-button save.
    EXPECT_EQ(ini.Value(u"CfgReset1", u"K8"), u"11");
}

TEST_F(ProfileStore, AMissingFileOrSectionLoadsZeros)
{
    FillDistinctState();
    MemoryIniFile empty;
    // With no file, every value loads as 0; the derived values follow from those zeros.
    LoadProfile(empty, 1, false);
    for (uint32_t p = 0; p < 4; ++p) {
        EXPECT_EQ(g_buttonAssignments[p], (std::array<uint32_t, 9>{}));
        EXPECT_EQ(g_ledReactEnabled[p], (std::array<uint32_t, 9>{}));
        EXPECT_EQ(g_ledReactType[p], (std::array<uint32_t, 9>{}));
    }
    EXPECT_EQ(g_dpiSet, (std::array<uint8_t, 6>{}));
    EXPECT_EQ(g_dpiSetEnabled, (std::array<uint8_t, 6>{}));
    // Bar positions of zero steps: 66 plus 12 per step.
    EXPECT_EQ(g_dpiBarPos, (std::array<uint32_t, 6>{66, 78, 90, 102, 114, 126}));
    EXPECT_EQ(g_dpiColourRefs[3], 0x00FFFFFFu);
    EXPECT_EQ(g_ledUserColourRefs[0], 0x00FFFFFFu);
    EXPECT_EQ(g_ledBrightness, 0u);
    EXPECT_EQ(g_ledType, 0);
    EXPECT_EQ(g_cycleColourMask, 0);
    EXPECT_EQ(g_ledTypeSwitchEnabled[9], 0u);
    EXPECT_EQ(g_fireTime, 0u);
    EXPECT_EQ(g_pointerSpeed, 0);
    // The user-colour enable comes out as 1 even from an empty file.
    EXPECT_EQ(g_ledUserColourEnabled, 1u);

    FillDistinctState();
    MemoryIniFile onlyFirst(u"[Config1]\nK3=17\nFIRE_TIME=90\n");
    // Profile 2's program-wide keys come from Config2, which is absent, so FIRE_TIME=90 in Config1
    // is not used and the fire time is 0.
    LoadProfile(onlyFirst, 2, false);
    EXPECT_EQ(g_buttonAssignments[0][3], 17u);
    EXPECT_EQ(g_buttonAssignments[1][3], 0u);
    EXPECT_EQ(g_fireTime, 0u);
    EXPECT_EQ(g_dpiLevel, 0u);
}

TEST_F(ProfileStore, ValuesAreCutToTheirBufferConvertedLikeWtoiAndKeptToTheirWidth)
{
    // Short reads keep four characters and long ones nine, so K5=99999 loads as 9999 and DPI0_R as
    // 123456789; text is then converted like _wtoi, so "12x" gives 12 and "abc" or "- 5" give 0.
    MemoryIniFile ini(u"[Config1]\n"
                      u"K0=-1\nK1=12x\nK2=abc\nK3=+5\nK4=- 5\nK5=99999\nK6=  8\n"
                      u"FIRE_TIME=12345\nDPI0_R=1234567890123\nDPI_SET_EN3=7\nLED_USER_COLER_EN=0\n"
                      u"LED_TYPE=300\nDPI_SET0=-1\nDPI_SET1=256\nDPI_SPEED=-1\nWHEEL_SPEED=1000\nUSB_SPEED=-255\n"
                      u"CYC_7COL_EN=255\nLED_CYCTIME=-3\nDPI_LEVEL=-100\nLED_USER0_G=16\nDPI_SET2=1234567890\n");
    LoadProfile(ini, 1, false);
    EXPECT_EQ(g_buttonAssignments[0],
              (std::array<uint32_t, 9>{0xFFFFFFFF, 12, 0, 5, 0, 9999, 8, 0, 0}));
    EXPECT_EQ(g_fireTime, 1234u);
    EXPECT_EQ(g_dpiColours[0][0], 123456789u);
    // Any nonzero DPI step switch loads as 1.
    EXPECT_EQ(g_dpiSetEnabled[3], 1);
    // LED_USER_COLER_EN=0 in the file still loads as 1.
    EXPECT_EQ(g_ledUserColourEnabled, 1u);
    // Byte-wide values keep only the low byte: 300 becomes 44.
    EXPECT_EQ(g_ledType, 44);
    EXPECT_EQ(g_ledMode, 44);
    EXPECT_EQ(g_dpiSet[0], 255);
    EXPECT_EQ(g_dpiBarPos[0], 255u + 66u);
    // 256 keeps to the byte as 0, and -1 as 255.
    EXPECT_EQ(g_dpiSet[1], 0);
    EXPECT_EQ(g_dpiSet[2], static_cast<uint8_t>(123456789));
    EXPECT_EQ(g_pointerSpeed, 255);
    // 1000 keeps 232 and -255 keeps 1, both the value modulo 256.
    EXPECT_EQ(g_wheelSpeed, 232);
    EXPECT_EQ(g_usbSpeed, 1);
    EXPECT_EQ(g_cycleColourMask, 255);
    // A mask of 255 covers all seven colour bits, so every colour is enabled.
    EXPECT_EQ(g_cycleColourEnabled, (std::array<uint32_t, 7>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(g_ledCycleTime, 253);
    // The DPI level is not kept to a byte; -100 is held as its unsigned 32-bit form and saved back
    // as -100.
    EXPECT_EQ(g_dpiLevel, static_cast<uint32_t>(-100));
    EXPECT_EQ(g_ledUserColourRefs[0], MakeColorRef(255, 255, 255));  // channel 16 keeps to the byte

    MemoryIniFile saved;
    SaveConfigToIni(saved, 1);
    EXPECT_EQ(saved.Value(u"Config2", u"DPI_SET_EN3"), u"1");
    EXPECT_EQ(saved.Value(u"Config3", u"LED_USER_COLER_EN"), u"1");
    EXPECT_EQ(saved.Value(u"Config1", u"K0"), u"-1");
    EXPECT_EQ(saved.Value(u"Config1", u"FIRE_TIME"), u"1234");
    EXPECT_EQ(saved.Value(u"Config4", u"DPI_LEVEL"), u"-100");
    EXPECT_EQ(saved.Value(u"Config4", u"DPI_SET0"), u"255");
    EXPECT_EQ(saved.Value(u"Config4", u"LED_TYPE"), u"44");
    // The cycle time is saved under LED_CYC_TIME even though loads read LED_CYCTIME.
    EXPECT_EQ(saved.Value(u"Config4", u"LED_CYC_TIME"), u"253");
}

TEST_F(ProfileStore, KeysThatAreOnlyWrittenHaveNoEffectOnLoading)
{
    MemoryIniFile ini(u"[Config1]\nLED_CYC_TIME=5\nLED_CYCTIME=2\nLED_FEATURE_SCOLOR=9\n");
    LoadProfile(ini, 1, false);
    // Only LED_CYCTIME is read, and LED_FEATURE_SCOLOR not at all, so those written-only keys
    // change nothing.
    EXPECT_EQ(g_ledCycleTime, 2);
    EXPECT_EQ(g_ledFeatureSColor, 0u);
}

TEST_F(ProfileStore, SaveDpiLevelChangesThatOneKeyOnly)
{
    MemoryIniFile ini = Golden();
    MemoryIniFile expected = Golden();
    expected.PutString(u"Config2", u"DPI_LEVEL", u"5");
    g_dpiLevel = 5;
    SaveDpiLevel(ini, 2);
    // Only DPI_LEVEL in Config2 differs from the golden file.
    EXPECT_EQ(ini.Text(), expected.Text());
    EXPECT_EQ(g_configSection, u"Config2");

    SaveDpiLevel(ini, 6);
    // Section 6 is created holding just that one key.
    EXPECT_EQ(ini.Keys(u"Config6"), (std::vector<std::u16string>{u"DPI_LEVEL"}));
    EXPECT_EQ(g_curConfigText, u"6");
}

TEST_F(ProfileStore, InitSectionKeepsTheProfileInRangeAndTheLanguageToTwoValues)
{
    // Leading spaces are skipped and trailing text ignored; any value outside 1 to 4 becomes 1,
    // and "00003" reads only "0000", giving 0 and so 1.
    const std::vector<std::pair<std::u16string, uint32_t>> curConfigs = {
        {u"1", 1}, {u"3", 3}, {u"4", 4}, {u"  2", 2}, {u"4x", 4}, {u"0", 1}, {u"5", 1},
        {u"-1", 1}, {u"40", 1}, {u"abc", 1}, {u"", 1}, {u"99999", 1},
        {u"00003", 1}};  // read through five characters: "0000"
    for (const auto& [text, expected] : curConfigs) {
        MemoryIniFile ini(u"[Init]\nCurConfig=" + text + u"\n");
        LoadInitSection(ini);
        EXPECT_EQ(g_curConfig, expected) << Utf8FromUtf16(text);
        EXPECT_EQ(g_currentProfile, expected - 1);
    }
    // Only a value that converts to 1 selects English; 2, -1 and text select Spanish.
    const std::vector<std::pair<std::u16string, uint32_t>> languages = {{u"1", 1}, {u"0", 0}, {u"2", 0}, {u"-1", 0}, {u"x", 0}, {u"01", 1}};
    for (const auto& [text, expected] : languages) {
        MemoryIniFile ini(u"[Init]\nVER_SEL=" + text + u"\n");
        EXPECT_TRUE(LoadInitSection(ini)) << Utf8FromUtf16(text);
        EXPECT_EQ(g_languageEnglish, expected) << Utf8FromUtf16(text);
    }
    // Spanish, without the file saying so.
    for (const char16_t* text : {u"", u"[Init]\nCurConfig=2\nVER_SEL=\n", u"[Other]\nVER_SEL=1\n"}) {
        MemoryIniFile unsaid(text);
        g_languageEnglish = 1;
        // LoadInitSection returns false when VER_SEL is missing or empty, and sets Spanish.
        EXPECT_FALSE(LoadInitSection(unsaid)) << Utf8FromUtf16(text);
        EXPECT_EQ(g_languageEnglish, 0u);
    }
    // The last file has no CurConfig in Init, which leaves profile 1.
    EXPECT_EQ(g_curConfig, 1u);

    MemoryIniFile written;
    WriteCurConfig(written, 3);
    WriteVerSel(written, 1);
    // The writes create the Init section, in call order, with CRLF line ends.
    EXPECT_EQ(written.Text(), u"[Init]\r\nCurConfig=3\r\nVER_SEL=1\r\n");
    EXPECT_EQ(g_verSelText, u"1");
}

// Loads whatever the bytes hold, saves, and checks the state is one a save reproduces.
void ExpectSoundLoad(const std::string& bytes)
{
    MemoryIniFile ini = MemoryIniFile::FromBytes(bytes);
    LoadInitSection(ini);
    // Whatever the bytes, the profile must land in 1 to 4 and the language in 0 or 1.
    ASSERT_GE(g_curConfig, 1u);
    ASSERT_LE(g_curConfig, 4u);
    ASSERT_EQ(g_currentProfile, g_curConfig - 1);
    ASSERT_LE(g_languageEnglish, 1u);
    LoadProfile(ini, static_cast<int>(g_curConfig), false);
    EXPECT_EQ(g_ledMode, g_ledType);
    // The bar positions must agree with the DPI steps they derive from.
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(g_dpiBarPos[i], DpiBarPosition(i, g_dpiSet[i]));
    const std::u16string once = SavedText();
    MemoryIniFile again(once);
    LoadProfile(again, static_cast<int>(g_curConfig), false);
    // A second load of the saved text must save the same again: the state is a fixed point of load
    // and save.
    EXPECT_EQ(SavedText(), once);
}

TEST_F(ProfileStore, BadFilesLoadWithoutHarmIntoAStateASaveReproduces)
{
    // A fixed seed makes the garbage the same on every run.
    std::mt19937 random(7);
    std::string garbage(4096, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    ExpectSoundLoad(garbage);

    std::string huge = "[Init]\nCurConfig=99999999999999999999\nVER_SEL=-99999999999\n";
    for (int n = 1; n <= 4; ++n) {
        huge += "[Config" + std::to_string(n) + "]\n";
        for (const std::u16string& key : Golden().Keys(u"Config1")) huge += Utf8FromUtf16(key) + "=99999999999999999999\n";
    }
    ExpectSoundLoad(huge);
    // Oversized numbers are cut to their width: four digits for buttons, nine for DPI channels,
    // and the low byte of nine digits for DPI steps.
    EXPECT_EQ(g_buttonAssignments[3][8], 9999u);
    EXPECT_EQ(g_dpiColours[5][2], 999999999u);
    EXPECT_EQ(g_dpiSet[0], static_cast<uint8_t>(999999999));

    // UTF-16 with its byte-order mark reads as the same file; without it nothing matches.
    const std::string golden = ReadFixture("full_save.ini");
    // A little-endian byte-order mark, then each byte of the fixture followed by a zero byte,
    // which is UTF-16 for its single-byte characters.
    std::string utf16 = "\xFF\xFE";
    for (char c : golden) utf16 += std::string{c, '\0'};
    ExpectSoundLoad(utf16);
    EXPECT_EQ(g_fireTime, 300u);
    // Without the byte-order mark no section matches, so the fire time loads as 0.
    ExpectSoundLoad(utf16.substr(2));
    EXPECT_EQ(g_fireTime, 0u);

    ExpectSoundLoad("");
    // Unclosed and empty section headers, empty keys and text after a header must all load and
    // save without harm.
    ExpectSoundLoad("[Config1\nK0=\n=5\n[]\n\n[Init]CurConfig=2\n");
}

// Every load and save holds the settings lock for its whole length: another thread cannot take
// it at any access the operation makes.
class LockProbeIni : public MemoryIniFile {
public:
    using MemoryIniFile::MemoryIniFile;
    size_t GetString(const std::u16string& section, const std::u16string& key, std::span<char16_t> buffer) override
    {
        Probe();
        return MemoryIniFile::GetString(section, key, buffer);
    }
    bool PutString(const std::u16string& section, const std::u16string& key, const std::u16string& value) override
    {
        Probe();
        return MemoryIniFile::PutString(section, key, value);
    }
    int accesses = 0;
    int freeAtAccess = 0;

private:
    void Probe()
    {
        // Only accesses 0, 25, 50 and so on probe the lock.
        if (accesses++ % 25 != 0) return;
        // Counts the probed accesses at which FreeForAnotherThread reports g_settingsMutex as
        // free.
        if (FreeForAnotherThread(g_settingsMutex)) ++freeAtAccess;
    }
};

TEST_F(ProfileStore, LoadsAndSavesHoldTheSettingsLockThroughout)
{
    LockProbeIni ini;
    SaveConfigToIni(ini, 1);
    LoadProfile(ini, 2, false);
    LoadProfile(ini, 2, true);
    SaveDpiLevel(ini, 3);
    LoadInitSection(ini);
    WriteCurConfig(ini, 2);
    // Over 700 accesses means more than 28 probes across the six calls.
    EXPECT_GT(ini.accesses, 700);
    EXPECT_EQ(ini.freeAtAccess, 0);
}

// Notes which thread made each access; the test's own mutex guards only the log.
class ThreadLogIni : public MemoryIniFile {
public:
    using MemoryIniFile::MemoryIniFile;
    size_t GetString(const std::u16string& section, const std::u16string& key, std::span<char16_t> buffer) override
    {
        Note();
        return MemoryIniFile::GetString(section, key, buffer);
    }
    bool PutString(const std::u16string& section, const std::u16string& key, const std::u16string& value) override
    {
        Note();
        return MemoryIniFile::PutString(section, key, value);
    }
    // Lengths of the runs of consecutive accesses by one thread.
    std::vector<size_t> Runs() const
    {
        std::vector<size_t> runs;
        for (size_t i = 0; i < log_.size(); ++i) {
            // A new run starts whenever the thread changes; a log of A, A, B, A gives runs 2, 1
            // and 1.
            if (i == 0 || log_[i] != log_[i - 1]) runs.push_back(0);
            ++runs.back();
        }
        return runs;
    }

private:
    void Note()
    {
        // Guards only the log, so it cannot serialise the settings calls themselves.
        std::scoped_lock lock(logMutex_);
        log_.push_back(std::this_thread::get_id());
    }
    std::mutex logMutex_;
    std::vector<std::thread::id> log_;
};

TEST_F(ProfileStore, ConcurrentLoadsAndSavesNeverInterleave)
{
    FillDistinctState();
    RecordingIni counter;
    SaveConfigToIni(counter, 1);
    LoadProfile(counter, 1, false);
    // Accesses per call are counted on one thread first, to check run lengths against below.
    const size_t writesPerSave = counter.writes.size();
    const size_t readsPerLoad = counter.reads.size();

    ThreadLogIni ini;
    std::thread saver([&] {
        for (int i = 0; i < 40; ++i) SaveConfigToIni(ini, 1);
    });
    for (int i = 0; i < 40; ++i) LoadProfile(ini, 1 + i % 4, false);
    saver.join();
    // Every run of one thread's accesses is made of whole calls.
    for (size_t run : ini.Runs()) EXPECT_TRUE(run % writesPerSave == 0 || run % readsPerLoad == 0) << run;
}

}  // namespace
