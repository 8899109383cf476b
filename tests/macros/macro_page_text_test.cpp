// The lines of the macro page's lists, in both languages, and what its edits accept.
#include <gtest/gtest.h>

#include "macros/macro_groups.h"
#include "macros/macro_page_rules.h"
#include "macros/macro_page_text.h"
#include "tests/settings/language_guard.h"

namespace {

// One expected list line per event: the event's code, action and X/Y values, then the text
// expected in English and in Spanish.
struct EventLine {
    uint8_t code;
    uint8_t action;
    uint16_t x;
    uint16_t y;
    const char16_t* english;
    const char16_t* spanish;
};

// For code 0xF6, actions 3 to 6 pick the sign of each axis (3 gives X- Y-, 6 gives X+ Y+) and
// action 1 gives the error text. For 0xF8 with action 9, the X value picks the DPI shown, and X of
// 0 and of 16 are both expected as 800. Only the button rows differ between the languages.
const EventLine kEventLines[] = {
    {0xF6, 3, 12, 7, u"[X-]:12,[Y-]:7", u"[X-]:12,[Y-]:7"},
    {0xF6, 4, 1, 2, u"[X-]:1,[Y+]:2", u"[X-]:1,[Y+]:2"},
    {0xF6, 5, 100, 0, u"[X+]:100,[Y-]:0", u"[X+]:100,[Y-]:0"},
    {0xF6, 6, 65535, 3, u"[X+]:65535,[Y+]:3", u"[X+]:65535,[Y+]:3"},
    {0xF6, 1, 1, 1, u"[X]:eeror,[Y]:eeror", u"[X]:eeror,[Y]:eeror"},
    {0xF8, 9, 1, 0, u"[DPI]:200 ", u"[DPI]:200 "},
    {0xF8, 9, 6, 0, u"[DPI]:1200 ", u"[DPI]:1200 "},
    {0xF8, 9, 8, 0, u"[DPI]:1600 ", u"[DPI]:1600 "},
    {0xF8, 9, 10, 0, u"[DPI]:2000 ", u"[DPI]:2000 "},
    {0xF8, 9, 12, 0, u"[DPI]:2400 ", u"[DPI]:2400 "},
    {0xF8, 9, 15, 0, u"[DPI]:4800 ", u"[DPI]:4800 "},
    {0xF8, 9, 0, 0, u"[DPI]:800 ", u"[DPI]:800 "},
    {0xF8, 9, 16, 0, u"[DPI]:800 ", u"[DPI]:800 "},
    {0xF8, 10, 0, 0, u"[DPI]:Reset", u"[DPI]:Reset"},
    {0xF8, 1, 0, 0, u"[DPI]:Error", u"[DPI]:Error"},
    {0xF9, 13, 0, 0, u"LED-0 ", u"LED-0 "},
    {0xF9, 15, 4, 0, u"LED-4 ", u"LED-4 "},
    {0xF9, 12, 0, 0, u"[LED0/1/2]:error", u"[LED0/1/2]:error"},
    {0x00, 7, 0, 0, u"[Delay]", u"[Delay]"},
    {0xF1, 1, 0, 0, u"[↓]Left button ", u"[↓]Botón Izquierdo"},
    {0xF3, 2, 0, 0, u"[↑]Right button", u"[↑]Botón Derecho"},
    {0xF2, 0, 0, 0, u"Middle button", u"Botón Medio"},
    {4, 1, 0, 0, u"[↓]A", u"[↓]A"},
    {29, 2, 0, 0, u"[↑]Z", u"[↑]Z"},
    {58, 1, 0, 0, u"[↓]F1", u"[↓]F1"},
};

TEST(MacroPageText, EveryEventLineInBothLanguages)
{
    // Language 1 is checked against the English column and 0 against the Spanish one, as the
    // choice in the expectation below shows.
    for (uint32_t language : {1u, 0u}) {
        LanguageGuard guard(language);
        for (const EventLine& row : kEventLines) {
            // The event takes the action before the code, the reverse of the row's order. Its
            // trailing delay is zero because each line's text is checked on its own.
            const MacroEvent event{row.action, row.code, row.x, row.y, 0};
            EXPECT_EQ(MacroEventLineText(event), language ? row.english : row.spanish)
                << int(row.code) << " " << int(row.action) << " language " << language;
        }
    }
    // Delay lines carry four leading blanks and the full number, checked at both ends of the
    // 16-bit range.
    EXPECT_EQ(MacroDelayLineText(0), u"    0ms");
    EXPECT_EQ(MacroDelayLineText(65535), u"    65535ms");
}

// With three events of delays 50, 70 and 90, the list holds five lines: event, delay, event,
// delay, event. The last event's 90 ms delay is never shown.
TEST(MacroPageText, EventListKeepsEventsEvenAndDelaysOddWithoutTheLastDelay)
{
    LanguageGuard guard(1);
    MacroRecord record{};
    // A zeroed record has no events and so gives no lines.
    EXPECT_TRUE(MacroEventListLines(record).empty());
    record.eventCount = 1;
    record.SetEvent(0, {1, 4, 0, 0, 50});
    EXPECT_EQ(MacroEventListLines(record), std::vector<std::u16string>{u"[↓]A"});
    record.eventCount = 3;
    record.SetEvent(1, {2, 4, 0, 0, 70});
    record.SetEvent(2, {9, 0xF8, 8, 0, 90});
    const std::vector<std::u16string> lines = {u"[↓]A", u"    50ms", u"[↑]A", u"    70ms", u"[DPI]:1600 "};
    EXPECT_EQ(MacroEventListLines(record), lines);
    // From event index 2, the expected lines are the delay following event 1 and then event 2's
    // own line. An index equal to the event count gives nothing.
    EXPECT_EQ(MacroEventLines(record, 2), (std::vector<std::u16string>{u"    70ms", u"[DPI]:1600 "}));
    EXPECT_TRUE(MacroEventLines(record, 3).empty());
    record.eventCount = 60000;  // a count past the arrays stops at their end
    // At most kMaxMacroEvents event lines, each but the last followed by a delay line, hence twice
    // the limit less one.
    EXPECT_EQ(MacroEventListLines(record).size(), 2 * kMaxMacroEvents - 1);
}

TEST(MacroPageText, LightListLinesAndTheStepTheyLeave)
{
    // The caller passes in the mode names, one array per language, and ShowLightBlock takes its
    // mode text from the array it is given.
    const std::array<std::u16string, 9> english = {u"Breathing", u"Constantly", u"Comet tail", u"Neon", u"Ambilight",
                                                   u"Cycle breath", u"Flow water", u"Comet tail", u"Single water"};
    const std::array<std::u16string, 9> spanish = {u"Respiración", u"Color constante", u"Flujo simple", u"Neon",
                                                   u" Arco Iris", u"Respiración en ciclo", u"Flujo de agua",
                                                   u"Cola de cometa", u"Flujo simple"};
    struct Row {
        uint8_t steps, mode, colour, time;
        std::vector<std::u16string> en, es;
        uint8_t modeAfter, colourAfter;
    };
    // Each row holds the step count, step 0's mode, colour and time, the lines expected in each
    // language, and the mode and colour the block must hold afterwards. Time is shown in whole
    // seconds at a tenth of the stored value, so 25 shows 2s and 255 shows 25s. A step count of 0
    // shows only the length line.
    const Row rows[] = {
        {0, 3, 0, 0, {u"[LEN     ]:0"}, {u"[LEN     ]:0"}, 3, 0},
        {1, 4, 0, 25,
         {u"[LEN     ]:1", u"[Mode]:Ambilight", u"[Colour]:Define", u"[Time]:2s"},
         {u"[LEN     ]:1", u"[Modo]: Arco Iris", u"[Colour]:Define", u"[Duration]:2s"}, 7, 1},
        {1, 1, 3, 9,
         {u"[LEN     ]:1", u"[Mode]:Breathing", u"[Colour]:Colour3", u"[Time]:0s"},
         {u"[LEN     ]:1", u"[Modo]:Respiración", u"[Colour]:Colour3", u"[Duration]:0s"}, 1, 3},
        {2, 6, 5, 255,
         {u"[LEN     ]:2", u"[Mode]:Neon", u"[Colour]:Define", u"[Time]:25s"},
         {u"[LEN     ]:2", u"[Modo]:Neon", u"[Colour]:Define", u"[Duration]:25s"}, 6, 5},
        {1, 9, 7, 30,
         {u"[LEN     ]:1", u"[Mode]:Cycle breath", u"[Colour]:Colour7", u"[Time]:3s"},
         {u"[LEN     ]:1", u"[Modo]:Respiración en ciclo", u"[Colour]:Colour7", u"[Duration]:3s"}, 9, 7},
        {1, 2, 1, 10,
         {u"[LEN     ]:1", u"[Mode]:Constantly", u"[Colour]:Colour1", u"[Time]:1s"},
         {u"[LEN     ]:1", u"[Modo]:Color constante", u"[Colour]:Colour1", u"[Duration]:1s"}, 2, 1},
    };
    // Each row runs in both languages on a fresh block, because the call can rewrite the block it
    // is given.
    for (const Row& row : rows) {
        for (bool isEnglish : {true, false}) {
            LightBlock block{};
            block.stepCount = row.steps;
            block.steps[0] = {row.mode, row.colour, row.time, 0};
            // ShowLightBlock can change the block. The row with mode 4 and colour 0 leaves mode 7
            // and colour 1, which both the returned mode and step 0 must show.
            const LightBlockLines shown = ShowLightBlock(block, isEnglish, isEnglish ? english : spanish);
            EXPECT_EQ(shown.lines, isEnglish ? row.en : row.es) << int(row.mode);
            EXPECT_EQ(shown.mode, row.modeAfter);
            EXPECT_EQ(block.steps[0].mode, row.modeAfter);
            EXPECT_EQ(block.steps[0].colour, row.colourAfter);
        }
    }
}

TEST(MacroPageRules, GroupAndMacroNamesTheEditsTake)
{
    // Unfinished: rejected only for its ends or a device name, so left as typed while typing.
    struct Row {
        std::u16string text;
        bool groupRejected;
        bool groupUnfinished = false;
    };
    // Twenty characters is the longest group name accepted. Reserved device names count only as
    // whole names in any case, so COM0 and CONSOLE pass while CON and com1 do not.
    const Row rows[] = {
        {u"Ab", false},         {u"A b", false},        {u"", true},          {u"   ", true},
        {u" Ab", true, true},   {u"Ab ", true, true},   {u"a\\b", true},      {u"a/b", true},
        {u"..", true, true},    {u".x", true, true},    {u"x.", true, true},  {u"a:b", true},
        {u"a*b", true},         {u"a?b", true},         {u"a\"b", true},      {u"a<b", true},
        {u"a>b", true},         {u"a|b", true},         {u"a\tb", true},      {u"CON", true, true},
        {u"nul", true, true},   {u"com1", true, true},  {u"LPT9", true, true}, {u"COM0", false},
        {u"CONSOLE", false},    {u"a.b", false},        {u"Más", false},
        {u"ABCDEFGHIJKLMNOPQRST", false},  {u"ABCDEFGHIJKLMNOPQRSTU", true},
        {std::u16string(20, u' '), true},
        // A character no name may hold, at either inner end, is no half-typed name.
        {u"ab?", true},         {u"a*", true},          {u"?a", true},        {u" a*.", true},
        {u" CON.", true, true},
    };
    for (const Row& row : rows) {
        const std::string shown(row.text.begin(), row.text.end());
        // The second argument is the last accepted name. "Zz" matches none of the rows, so only
        // the text itself decides.
        EXPECT_EQ(GroupNameTextRejected(row.text, u"Zz"), row.groupRejected) << "'" << shown << "'";
        EXPECT_EQ(GroupNameTextUnfinished(row.text), row.groupUnfinished) << "'" << shown << "'";
    }
    // One blank before or behind the last accepted name is taken back; inside it is a new name.
    EXPECT_TRUE(GroupNameTextRejected(u" Ab", u"Ab"));
    EXPECT_FALSE(GroupNameTextRejected(u"A b", u"Ab"));

    // Macro names hold at most nine characters: "NineChars" passes and "TenLetters" fails.
    // All-blank text fails, but a leading blank does not.
    EXPECT_TRUE(MacroNameTextRejected(u""));
    EXPECT_TRUE(MacroNameTextRejected(u"         "));
    EXPECT_TRUE(MacroNameTextRejected(u"TenLetters"));
    EXPECT_FALSE(MacroNameTextRejected(u"NineChars"));
    EXPECT_FALSE(MacroNameTextRejected(u" x"));
}

TEST(MacroPageRules, RepeatCountsSaturate)
{
    struct Row {
        std::u16string text;
        uint16_t value;
        bool rewrite;
    };
    // The value is clamped into 1 to 65535, and rewrite says the edit's text must be replaced by
    // it. Leading digits are read, so "12ab" gives 12 with no rewrite. Zero, negative, empty or
    // non-numeric text becomes 1, and anything past 65535, however long, becomes 65535.
    const Row rows[] = {
        {u"0", 1, true},        {u"", 1, true},           {u"abc", 1, true},  {u"-4", 1, true},
        {u"1", 1, false},       {u"65535", 65535, false}, {u"65536", 65535, true},
        {u"123456789012345678901234567890", 65535, true},  {u"12ab", 12, false}, {u" 7", 7, false},
    };
    for (const Row& row : rows) {
        const RepeatCountInput input = ReadRepeatCount(row.text);
        EXPECT_EQ(input.value, row.value) << std::string(row.text.begin(), row.text.end());
        EXPECT_EQ(input.rewrite, row.rewrite) << std::string(row.text.begin(), row.text.end());
    }
}

TEST(MacroPageRules, ImportedFileNames)
{
    // The group name is the text before the first ".dat", matched case-sensitively. An upper-case
    // extension, an empty stem or no extension gives an empty name.
    EXPECT_EQ(ImportGroupName(u"Foo.dat"), u"Foo");
    EXPECT_EQ(ImportGroupName(u"Foo.DAT"), u"");
    EXPECT_EQ(ImportGroupName(u".dat"), u"");
    EXPECT_EQ(ImportGroupName(u"x.dat.bak"), u"x");
    EXPECT_EQ(ImportGroupName(u"noext"), u"");
}

TEST(MacroPageRules, AssignmentsFollowDeletedMacrosAndGroups)
{
    // Each name gNmM is the code MakeFileMacroCode builds for group N, macro M. The values 1, 40,
    // 32 and 75 in the table are not built that way and must stay untouched.
    const uint32_t g1m0 = MakeFileMacroCode(1, 0), g1m2 = MakeFileMacroCode(1, 2), g1m3 = MakeFileMacroCode(1, 3);
    const uint32_t g0m2 = MakeFileMacroCode(0, 2), g2m2 = MakeFileMacroCode(2, 2), g3m5 = MakeFileMacroCode(3, 5);
    ProfileButtonTable table{};
    table[0] = {1, g1m0, g1m2, g1m3, g0m2, g2m2, 40, 32, 75};
    table[3] = {g1m3, 0, 0, 0, 0, 0, 0, 0, g3m5};

    ProfileButtonTable afterMacro = table;
    // Deleting macro 2 of group 1 clears its bindings and moves the group's later macros down one
    // place, so g1m3 becomes group 1 macro 2 in both rows. Other groups keep their codes.
    EXPECT_TRUE(FollowDeletedMacro(afterMacro, 1, 2));
    EXPECT_EQ(afterMacro[0], (std::array<uint32_t, 9>{1, g1m0, 0, MakeFileMacroCode(1, 2), g0m2, g2m2, 40, 32, 75}));
    EXPECT_EQ(afterMacro[3][0], MakeFileMacroCode(1, 2));
    ProfileButtonTable unchanged = table;
    // Nothing is bound to group 5, so the call reports no change and the table stays equal.
    EXPECT_FALSE(FollowDeletedMacro(unchanged, 5, 0));
    EXPECT_EQ(unchanged, table);

    ProfileButtonTable afterGroup = table;
    // Deleting group 1 clears all its bindings and shifts later groups down one: g2m2 becomes
    // group 1 macro 2 and g3m5 becomes group 2 macro 5. Group 0 is kept.
    EXPECT_TRUE(FollowDeletedGroup(afterGroup, 1));
    EXPECT_EQ(afterGroup[0], (std::array<uint32_t, 9>{1, 0, 0, 0, g0m2, MakeFileMacroCode(1, 2), 40, 32, 75}));
    EXPECT_EQ(afterGroup[3], (std::array<uint32_t, 9>{0, 0, 0, 0, 0, 0, 0, 0, MakeFileMacroCode(2, 5)}));
}

// The factory restore brings back groups and macros at other places: a binding follows its macro
// by group file and name, not by the place it had.
TEST(MacroPageRules, AssignmentsFollowRestoredMacrosByGroupFileAndName)
{
    // The page's list in "before" is mapped onto this factory list by group name and by which
    // occurrence of a macro name a binding points at.
    const std::vector<ListedGroup> factory = {{u"Gaming", {u"Fire", u"Jump"}},
                                              {u"Office", {u"Copy", u"Paste"}},
                                              {u"Browser", {u"New Tab", u"Back", u"Back"}}};
    // Office deleted, a macro added to Gaming, Browser's first "Back" deleted: what the page holds.
    const std::vector<ListedGroup> before = {{u"Gaming", {u"Fire", u"Jump", u"Mine"}},
                                             {u"browser", {u"New Tab", u"Back", u"Own"}},
                                             {u"Gone", {u"Fire"}}};
    // SameGroupFileName decides whether two group names name the same group. "browser" matches
    // "Browser", as the expectation for table[0][1] shows.
    const SameGroupFile sameFile = SameGroupFileName;
    ProfileButtonTable table{};
    table[0] = {1, MakeFileMacroCode(1, 0), MakeFileMacroCode(0, 1), MakeFileMacroCode(0, 2), MakeFileMacroCode(1, 1),
                MakeFileMacroCode(1, 2), MakeFileMacroCode(2, 0), MakeFileMacroCode(0, 3), 40};
    table[3] = {MakeFileMacroCode(3, 0), 0x10000, 0, 0, 0, 0, 0, 0, MakeFileMacroCode(1, 0)};
    // Traced: code (1,0) is browser's "New Tab", found in factory group 2 at index 0. Code (0,2)
    // is "Mine", which the factory lacks, so it becomes 0. Code (0,3) points past Gaming's three
    // macros and also becomes 0. The true result reports that the table changed.
    EXPECT_TRUE(FollowReplacedGroups(table, before, factory, sameFile));
    // "New Tab" to Browser's new place (a file's case ignored), "Jump" where it was, the first
    // "Back" to the first one; the macros, groups and places the factory does not hold erased.
    EXPECT_EQ(table[0], (std::array<uint32_t, 9>{1, MakeFileMacroCode(2, 0), MakeFileMacroCode(0, 1), 0,
                                                 MakeFileMacroCode(2, 1), 0, 0, 0, 40}));
    EXPECT_EQ(table[3], (std::array<uint32_t, 9>{0, 0, 0, 0, 0, 0, 0, 0, MakeFileMacroCode(2, 0)}));

    // A name twice in its group: the same occurrence of it; the same groups change nothing.
    ProfileButtonTable twice{};
    // Code (2,2) is Browser's second "Back" in the factory list. In the reordered list that second
    // "Back" sits at index 2 of group 0, so the binding becomes code (0,2).
    twice[1][0] = MakeFileMacroCode(2, 2);
    const std::vector<ListedGroup> reordered = {{u"Browser", {u"Back", u"New Tab", u"Back"}}};
    EXPECT_TRUE(FollowReplacedGroups(twice, factory, reordered, sameFile));
    EXPECT_EQ(twice[1][0], MakeFileMacroCode(0, 2));
    ProfileButtonTable same = table;
    // Identical lists leave every code where it is and return false.
    EXPECT_FALSE(FollowReplacedGroups(same, factory, factory, sameFile));
    EXPECT_EQ(same, table);
}

}  // namespace
