// The macro page on the real window: its lists and edits, their handlers, the page's presses and
// the macro file commands, checked on the lists, the files on disk and the messages shown.
#include "tests/ui/macro_page/macro_page_fixture.h"

#include "settings/file_write_failure.h"
#include "tests/held_file_clock.h"
#include "winlib/unique_handle.h"

namespace {

TEST_F(MacroPageTest, ListsOfASampleGroupInBothLanguages)
{
    ASSERT_TRUE(OpenPage());
    ASSERT_GE(g_macroCount, 1);
    const std::vector<std::u16string> english = {u"[↓]A",        u"    50ms", u"[X-]:12,[Y+]:7", u"    15ms",
                                                 u"[DPI]:1600 ", u"    20ms", u"LED-0 ",        u"    30ms",
                                                 u"[↑]Left button "};
    const std::vector<std::u16string> spanish = {u"[↓]A",        u"    50ms", u"[X-]:12,[Y+]:7", u"    15ms",
                                                 u"[DPI]:1600 ", u"    20ms", u"LED-0 ",        u"    30ms",
                                                 u"[↑]Botón Izquierdo"};
    for (uint32_t language : {1u, 0u}) {
        g_languageEnglish = language;
        FillLedModeNames();
        g_macroFolder = g_skinFolder + (language ? u"\\INI_EN\\macro\\" : u"\\INI_CN\\macro\\");
        LoadMacroGroups();
        LoadGroupFile(0, true);
        g_macroTable[1] = SampleMacro(u"Sample");
        g_macroCount = std::max<uint16_t>(g_macroCount, 2);
        SaveAllMacrosToFile(GroupFilePath(g_macroFolder, 0));
        window_->ReloadCurrentGroup();
        window_->UpdateMacroNameEdits();

        ASSERT_EQ(g_macroList->Count(), g_macroCount);
        EXPECT_EQ(g_macroList->LineText(1), u"Sample");
        EXPECT_EQ(g_macroList->Selection(), 0);
        g_macroList->Select(1);
        window_->ShowSelectedMacro();
        EXPECT_EQ(g_currentMacro, 1u);
        EXPECT_EQ(g_macroNameEdit->Text(), u"Sample");
        EXPECT_EQ(Lines(*g_eventList), language ? english : spanish);
        EXPECT_EQ(g_downLineCount, 1);
        EXPECT_EQ(g_upLineCount, 1);
        EXPECT_EQ(g_repeatCountEdit->Text(), u"3");
        EXPECT_TRUE(g_repeatCountEdit->Enabled());
        EXPECT_EQ(g_groupNameEdit->Text(), g_macroGroupNames[0]);

        window_->ShowLightBlockDetails(0);
        const std::vector<std::u16string> light =
            language ? std::vector<std::u16string>{u"[LEN     ]:1", u"[Mode]:Ambilight", u"[Colour]:Define", u"[Time]:2s"}
                     : std::vector<std::u16string>{u"[LEN     ]:1", u"[Modo]: Arco Iris", u"[Colour]:Define",
                                                   u"[Duration]:2s"};
        EXPECT_EQ(Lines(*g_lightList), light);
        EXPECT_EQ(g_lightBlockMode, 7);
        EXPECT_EQ(g_macroTable[1].lightBlocks[0].steps[0].colour, 1);
        window_->ShowLightBlockDetails(200);  // no such block: an empty list, nothing read
        EXPECT_EQ(g_lightList->Count(), 0);
    }
}

TEST_F(MacroPageTest, ControlsAreMadeOnTheLayoutAndGoInOrder)
{
    ASSERT_TRUE(OpenPage());
    const std::pair<const SubclassedControl*, int> controls[] = {
        {g_repeatCountEdit, IDC_REPEAT_COUNT_EDIT}, {g_macroNameEdit, IDC_MACRO_NAME_EDIT},
        {g_groupNameEdit, IDC_GROUP_NAME_EDIT},     {g_macroList, IDC_MACRO_LIST},
        {g_eventList, IDC_EVENT_LIST},              {g_lightList, IDC_LIGHT_LIST}};
    for (const auto& [control, id] : controls) {
        ASSERT_TRUE(control->Exists());
        EXPECT_EQ(GetDlgCtrlID(control->Handle()), id);
        EXPECT_EQ(GetParent(control->Handle()), Window());
    }
    RECT rect{};
    GetWindowRect(g_macroList->Handle(), &rect);
    MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, g_macroListRect.left);
    EXPECT_EQ(rect.top, g_macroListRect.top);
    EXPECT_EQ(SendMessageW(g_groupNameEdit->Handle(), EM_GETLIMITTEXT, 0, 0), 20);
    EXPECT_EQ(SendMessageW(g_macroNameEdit->Handle(), EM_GETLIMITTEXT, 0, 0), 9);
    window_->DestroyMacroPageControls();
    for (const auto& [control, id] : controls) EXPECT_FALSE(control->Exists()) << id;
    // The page can be entered again.
    window_->CreateMacroPageControls();
    window_->RefreshMacroLists();
    EXPECT_EQ(g_macroList->Count(), g_macroCount);
}

TEST_F(MacroPageTest, GroupNamesTypedRenameTheGroupAndItsFile)
{
    ASSERT_TRUE(OpenPage());
    ASSERT_EQ(g_macroGroupNames[0], u"Gaming");
    EXPECT_EQ(g_spareText1, u"Gaming");
    const std::u16string gaming = GroupPath(u"Gaming");
    const std::u16string count = StoredMacroCount(gaming);

    SetEdit(*g_groupNameEdit, u"Gam");
    EXPECT_EQ(g_macroGroupNames[0], u"Gam");
    EXPECT_EQ(GroupListEntry(0), u"Gam");
    EXPECT_FALSE(Exists(gaming));
    EXPECT_EQ(StoredMacroCount(GroupPath(u"Gam")), count);

    // Refused at once: the edit shows the group's name again and nothing on disk moves.
    for (const std::u16string refused : {u"Ga\\m", u"../Gam", u"", u"   ", u"ABCDEFGHIJKLMNOPQRSTU", u"ab?", u"a*", u"a*."}) {
        SetEdit(*g_groupNameEdit, refused);
        EXPECT_EQ(g_groupNameEdit->Text(), u"Gam");
        EXPECT_EQ(g_macroGroupNames[0], u"Gam");
    }
    // No name yet, but one on the way: the edit keeps it as typed and nothing on disk moves.
    for (const std::u16string unfinished : {u" Gam", u"Gam ", u"CON", u"Gam.", u"."}) {
        SetEdit(*g_groupNameEdit, unfinished);
        EXPECT_EQ(g_groupNameEdit->Text(), unfinished);
        EXPECT_EQ(g_macroGroupNames[0], u"Gam");
    }
    EXPECT_TRUE(Exists(GroupPath(u"Gam")));
    EXPECT_FALSE(Exists(g_macroFolder + u"Ga\\m.dat"));
    EXPECT_EQ(GroupListEntry(0), u"Gam");

    // Typed key by key over the selected name: each name on the way is taken as it comes, the
    // unfinished ones are left as typed, and the caret stays where typing goes on.
    for (const std::u16string typed : {u"v1.2", u"My group", u"Controls"}) {
        g_groupNameEdit->Send(EM_SETSEL, 0, -1);
        for (char16_t c : typed) g_groupNameEdit->Send(WM_CHAR, c);
        EXPECT_EQ(g_groupNameEdit->Text(), typed);
        EXPECT_EQ(g_macroGroupNames[0], typed);
        EXPECT_EQ(GroupListEntry(0), typed);
        EXPECT_EQ(StoredMacroCount(GroupPath(typed)), count);
    }

    // Twenty characters are the most the group list keeps: given whole, and found at the next load.
    const std::u16string twenty = u"ABCDEFGHIJKLMNOPQRST";
    SetEdit(*g_groupNameEdit, twenty);
    EXPECT_EQ(g_macroGroupNames[0], twenty);
    EXPECT_TRUE(Exists(GroupPath(twenty)));

    // The name of another group (in any case) renames nothing; the edit keeps the text.
    SetEdit(*g_groupNameEdit, u"office");
    EXPECT_EQ(g_macroGroupNames[0], twenty);
    EXPECT_EQ(g_groupNameEdit->Text(), u"office");
    EXPECT_TRUE(Exists(GroupPath(u"Office")));

    // What stands under a name in the folder and is no group's own (a folder, a group exported
    // there) is never replaced. The name may be on the way to a free one: it stays as typed, the
    // group keeps its name and file, and nothing is said.
    std::filesystem::create_directory(std::filesystem::path(GroupPath(u"Blocked")));
    SetEdit(*g_groupNameEdit, u"Blocked");
    EXPECT_EQ(g_macroGroupNames[0], twenty);
    EXPECT_EQ(GroupListEntry(0), twenty);
    EXPECT_TRUE(Exists(GroupPath(twenty)));
    EXPECT_EQ(g_groupNameEdit->Text(), u"Blocked");
    const std::filesystem::path exported(GroupPath(u"Raid"));
    std::filesystem::copy_file(std::filesystem::path(GroupPath(u"Office")), exported);
    const std::u16string exportedCount = StoredMacroCount(GroupPath(u"Raid"));
    g_groupNameEdit->Send(EM_SETSEL, 0, -1);
    for (char16_t c : std::u16string(u"Raid 2")) g_groupNameEdit->Send(WM_CHAR, c);
    EXPECT_EQ(g_groupNameEdit->Text(), u"Raid 2");
    EXPECT_EQ(g_macroGroupNames[0], u"Raid 2");
    EXPECT_EQ(GroupListEntry(0), u"Raid 2");
    EXPECT_EQ(StoredMacroCount(GroupPath(u"Raid 2")), count);
    EXPECT_FALSE(Exists(GroupPath(u"Rai")));
    EXPECT_EQ(StoredMacroCount(GroupPath(u"Raid")), exportedCount);
    EXPECT_EQ(std::filesystem::file_size(exported), std::filesystem::file_size(std::filesystem::path(GroupPath(u"Office"))));
    EXPECT_TRUE(prompts_.shown.empty());
    SetEdit(*g_groupNameEdit, twenty);
    ASSERT_EQ(g_macroGroupNames[0], twenty);

    // A rename taken back: the old name in memory and in the list, its file as it was, no new
    // file, and `told` said once.
    const auto takenBack = [&](const std::u16string& told) {
        EXPECT_EQ(g_macroGroupNames[0], twenty);
        EXPECT_EQ(g_spareText1, twenty);
        EXPECT_EQ(GroupListEntry(0), twenty);
        EXPECT_EQ(StoredMacroCount(GroupPath(twenty)), count);
        EXPECT_FALSE(Exists(GroupPath(u"Held")));
        ASSERT_EQ(prompts_.shown.size(), 1u);
        EXPECT_EQ(LastMessage(), WriteFailureText(told, g_languageEnglish != 0));
        prompts_.shown.clear();
    };
    // A list that cannot be written (held by another program) keeps the group's old name and file,
    // and says so once.
    const std::u16string list = g_macroFolder + u"macroGrp.ini";
    {
        const UniqueHandle held(CreateFileW(AsWide(list), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        SetEdit(*g_groupNameEdit, u"Held");
    }
    takenBack(list);
    // So does a group file that cannot be copied to its new name.
    {
        const UniqueHandle held(
            CreateFileW(AsWide(GroupPath(twenty)), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        SetEdit(*g_groupNameEdit, u"Held");
    }
    takenBack(GroupPath(u"Held"));
    // And a list held without delete sharing past a second of tries: its copy is made, but cannot
    // be put in place once the locks are released; the rename is taken back then.
    {
        HolderClock clock;
        const ScopedClock clockScope(clock);
        clock.Hold(list);
        ASSERT_TRUE(clock.held);
        SetEdit(*g_groupNameEdit, u"Held");
        EXPECT_EQ(clock.Sleeps().size(), 19u);
        EXPECT_TRUE(clock.locksFree);
    }
    takenBack(list);
    // Held for a moment: the old file goes once the list that names the new one is in place.
    {
        HolderClock clock;
        const ScopedClock clockScope(clock);
        clock.Hold(list);
        clock.releaseAt = 2;
        SetEdit(*g_groupNameEdit, u"Held");
        EXPECT_EQ(clock.Sleeps().size(), 2u);
    }
    EXPECT_EQ(GroupListEntry(0), u"Held");
    EXPECT_FALSE(Exists(GroupPath(twenty)));
    EXPECT_EQ(StoredMacroCount(GroupPath(u"Held")), count);
    EXPECT_TRUE(prompts_.shown.empty());
    SetEdit(*g_groupNameEdit, twenty);
    EXPECT_EQ(GroupListEntry(0), twenty);

    // A change of case alone keeps the one file.
    SetEdit(*g_groupNameEdit, u"abcdefghijklmnopqrst");
    EXPECT_EQ(g_macroGroupNames[0], u"abcdefghijklmnopqrst");
    EXPECT_EQ(StoredMacroCount(GroupPath(u"abcdefghijklmnopqrst")), count);

    LoadMacroGroups();
    EXPECT_EQ(g_macroGroupCount, 3);
    EXPECT_EQ(g_macroGroupNames[0], u"abcdefghijklmnopqrst");
    EXPECT_TRUE(prompts_.shown.empty());

    // A new group would make its file empty: not over a group named "New" in another case.
    SetEdit(*g_groupNameEdit, u"nEW");
    Press(2);
    EXPECT_EQ(LastMessage(), u"'New' Double name!");
    EXPECT_EQ(g_macroGroupCount, 3);
    EXPECT_EQ(StoredMacroCount(GroupPath(u"nEW")), count);
}

TEST_F(MacroPageTest, MacroNamesRepeatCountsAndPlayModesReachTheGroupFile)
{
    ASSERT_TRUE(OpenPage());
    ASSERT_GE(g_macroCount, 2);
    const std::u16string second(MacroName(g_macroTable[1]));
    SetEdit(*g_macroNameEdit, u"Renamed");
    EXPECT_EQ(g_macroList->LineText(0), u"Renamed");
    EXPECT_EQ(g_macroList->Selection(), 0);
    EXPECT_EQ(DecodeMacroLineName(files_.Get(OpenGroupPath(), u"Macros", u"0", kMacroLineBufferChars)), u"Renamed");
    SetEdit(*g_macroNameEdit, u"");
    EXPECT_EQ(g_macroNameEdit->Text(), u"Renamed");
    SetEdit(*g_macroNameEdit, u"TenLetters");  // longer than a record's name: taken back
    EXPECT_EQ(g_macroNameEdit->Text(), u"Renamed");
    SetEdit(*g_macroNameEdit, second);  // another macro's name changes nothing
    EXPECT_EQ(MacroName(g_macroTable[0]), u"Renamed");
    EXPECT_EQ(g_macroNameEdit->Text(), second);

    Press(12);
    EXPECT_EQ(g_macroTable[0].loopMode & 0x0B, 0);
    EXPECT_TRUE(g_repeatCountEdit->Enabled());
    struct Row {
        const char16_t* typed;
        const char16_t* shown;
        uint16_t stored;
    };
    for (const Row& row : {Row{u"0", u"1", 1}, Row{u"65535", u"65535", 65535}, Row{u"65536", u"65535", 65535},
                           Row{u"123456789012345678901234567890", u"65535", 65535}, Row{u"7x", u"7x", 7}}) {
        SetEdit(*g_repeatCountEdit, row.typed);
        EXPECT_EQ(g_repeatCountEdit->Text(), row.shown);
        EXPECT_EQ(g_macroTable[0].repeatCount, row.stored);
        EXPECT_EQ(StoredMacro(OpenGroupPath(), 0).repeatCount, row.stored);
    }
    Press(10);
    EXPECT_EQ(g_macroTable[0].loopMode & 0x07, 2);
    EXPECT_EQ(g_repeatCountEdit->Text(), u"1");
    EXPECT_FALSE(g_repeatCountEdit->Enabled());
    Press(11);
    EXPECT_EQ(g_macroTable[0].loopMode & 0x07, 1);
    EXPECT_EQ(StoredMacro(OpenGroupPath(), 0).loopMode & 0x07, 1);
    EXPECT_EQ(StoredMacro(OpenGroupPath(), 0).repeatCount, 1);
    Press(12);
    EXPECT_EQ(g_repeatCountEdit->Text(), u"1");
    EXPECT_TRUE(g_repeatCountEdit->Enabled());
    EXPECT_TRUE(prompts_.shown.empty());
}

// A new macro is played once in Repeat mode, in the editor, its file and the names the main page
// shows, whatever the macro open before was; the count edit takes input by the open macro's mode.
TEST_F(MacroPageTest, NewMacrosRepeatOnceAndTheCountEditFollowsThePlayMode)
{
    ASSERT_TRUE(OpenPage());
    ASSERT_GE(g_macroCount, 2);
    ASSERT_LE(g_macroCount, 9);
    Press(11);  // the first macro played while held: its count takes no input
    ASSERT_FALSE(g_repeatCountEdit->Enabled());

    Press(6);
    const uint32_t made = g_currentMacro;
    const size_t name = g_currentGroup * kGroupMacroLimit + made;
    EXPECT_TRUE(g_repeatCountEdit->Enabled());
    EXPECT_EQ(g_repeatCountEdit->Text(), u"1");
    EXPECT_EQ(StoredMacro(OpenGroupPath(), static_cast<int>(made)).repeatCount, 1);
    EXPECT_EQ(g_groupMacroNames[name], u"New");
    EXPECT_EQ(g_groupMacroCounts[g_currentGroup], g_macroCount);
    // Events inserted from the event list's menu keep it once, on disk too.
    ChooseFromEventMenu(ID_INSERT_AFTER_LEFT_DOWN);
    ChooseFromEventMenu(ID_INSERT_AFTER_LEFT_UP);
    EXPECT_EQ(g_macroTable[made].repeatCount, 1);
    EXPECT_EQ(StoredMacro(OpenGroupPath(), static_cast<int>(made)).eventCount, 2);
    EXPECT_EQ(StoredMacro(OpenGroupPath(), static_cast<int>(made)).repeatCount, 1);
    EXPECT_EQ(g_repeatCountEdit->Text(), u"1");
    // A Repeat-mode count of 0 in the group's file is shown, stored and saved as 1 once the
    // macro is opened.
    g_macroTable[made].repeatCount = 0;
    SaveOpenMacro();
    ASSERT_EQ(StoredMacro(OpenGroupPath(), static_cast<int>(made)).repeatCount, 0);
    window_->ReloadCurrentGroup();
    ASSERT_EQ(g_macroTable[made].repeatCount, 0);
    g_macroList->Select(static_cast<int32_t>(made));
    window_->OnMacroListSelChange();
    EXPECT_EQ(g_repeatCountEdit->Text(), u"1");
    EXPECT_EQ(g_macroTable[made].repeatCount, 1);
    EXPECT_EQ(StoredMacro(OpenGroupPath(), static_cast<int>(made)).repeatCount, 1);

    // Renamed in its edit and in its list line: the main page's names follow.
    SetEdit(*g_macroNameEdit, u"Burst");
    EXPECT_EQ(g_groupMacroNames[name], u"Burst");
    g_skipNextChar = 0;
    g_macroList->Send(WM_CHAR, 1);
    ASSERT_NE(g_macroList->EditorWindow(), nullptr);
    SetWindowTextW(g_macroList->EditorWindow(), L"Volley");
    SendMessageW(g_macroList->Handle(), WM_ITEMEDIT_FINISH, 1, 0);
    EXPECT_EQ(g_groupMacroNames[name], u"Volley");

    SetEdit(*g_repeatCountEdit, u"25");

    // Every macro opened in the list sets the count's edit by its own mode and count, with or
    // without events: an empty Repeat-mode one opened after a held one takes a count (for itself,
    // not for its name), a held empty one opened after one played 25 times shows "1" and takes none.
    Press(6);
    SetEdit(*g_macroNameEdit, u"Empty");
    const auto empty = static_cast<int32_t>(g_currentMacro);
    const auto open = [&](int32_t line) {
        g_macroList->Select(line);
        window_->OnMacroListSelChange();
    };
    open(0);
    ASSERT_FALSE(g_repeatCountEdit->Enabled());
    open(empty);
    EXPECT_TRUE(g_repeatCountEdit->Enabled());
    EXPECT_EQ(g_repeatCountEdit->Text(), u"1");
    SetEdit(*g_repeatCountEdit, u"9");
    EXPECT_EQ(StoredMacro(OpenGroupPath(), empty).repeatCount, 9);
    EXPECT_EQ(MacroName(g_macroTable[static_cast<size_t>(empty)]), u"Empty");
    Press(11);
    open(static_cast<int32_t>(made));
    ASSERT_EQ(g_repeatCountEdit->Text(), u"25");
    ASSERT_TRUE(g_repeatCountEdit->Enabled());
    open(empty);
    EXPECT_FALSE(g_repeatCountEdit->Enabled());
    EXPECT_EQ(g_repeatCountEdit->Text(), u"1");
    // The end of a recording into it takes input by its mode.
    Press(12);
    Press(5);
    ASSERT_EQ(g_recording, 1u);
    EXPECT_FALSE(g_repeatCountEdit->Enabled());
    Press(5);
    ASSERT_EQ(g_recording, 0u);
    EXPECT_TRUE(g_repeatCountEdit->Enabled());
    EXPECT_EQ(g_groupMacroNames[g_currentGroup * kGroupMacroLimit + g_currentMacro], u"Empty");
    // So does the one a delete opens: the empty one, once a held one behind it is deleted.
    SetEdit(*g_repeatCountEdit, u"9");
    Press(6);
    Press(11);
    ASSERT_FALSE(g_repeatCountEdit->Enabled());
    Press(7);
    ASSERT_EQ(g_currentMacro, static_cast<uint32_t>(empty));
    EXPECT_TRUE(g_repeatCountEdit->Enabled());
    EXPECT_EQ(g_repeatCountEdit->Text(), u"9");
    // And a recording into the held macro leaves its count without input.
    g_macroList->Select(0);
    window_->OnMacroListSelChange();
    Press(5);
    Press(5);
    EXPECT_FALSE(g_repeatCountEdit->Enabled());
    EXPECT_TRUE(prompts_.shown.empty());
}

TEST_F(MacroPageTest, InPlaceEditBegunWithCharacterOneEndsByEnterEscAndFocus)
{
    ASSERT_TRUE(OpenPage());
    ASSERT_GE(g_eventList->Count(), 2);
    HWND list = g_eventList->Handle();
    const std::u16string delay = g_eventList->LineText(1);

    // No selection, Insert and a swallowed character start nothing.
    g_eventList->Select(-1);
    SendMessageW(list, WM_CHAR, 1, 0);
    EXPECT_EQ(g_eventList->EditorWindow(), nullptr);
    g_eventList->Select(1);
    SendMessageW(list, WM_KEYUP, VK_INSERT, 0);
    EXPECT_EQ(g_eventList->EditorWindow(), nullptr);
    g_skipNextChar = 1;
    SendMessageW(list, WM_CHAR, 1, 0);
    EXPECT_EQ(g_eventList->EditorWindow(), nullptr);
    EXPECT_EQ(g_skipNextChar, 0u);

    auto begin = [&] {
        SendMessageW(list, WM_CHAR, 1, 0);
        HWND editor = g_eventList->EditorWindow();
        EXPECT_NE(editor, nullptr);
        EXPECT_EQ(g_eventList->EditIndex(), 1);
        return editor;
    };
    HWND editor = begin();
    wchar_t text[64] = {};
    GetWindowTextW(editor, text, 64);
    EXPECT_EQ(FromWide(text), delay);
    EXPECT_EQ(SendMessageW(editor, EM_GETSEL, 0, 0), MAKELRESULT(0, delay.size()));
    SetWindowTextW(editor, L"    99ms");
    DoneCounter done;
    SendMessageW(editor, WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_EQ(g_eventList->EditorWindow(), nullptr);
    EXPECT_EQ(g_eventList->LineText(1), delay);
    // Every end is told, a cancelled one too (twice when the editor loses the focus as it goes).
    EXPECT_GE(done.Take(), 1);

    editor = begin();
    SetWindowTextW(editor, L"    99ms");
    SendMessageW(editor, WM_KEYUP, VK_RETURN, 0);
    EXPECT_EQ(g_eventList->EditorWindow(), nullptr);
    EXPECT_EQ(g_eventList->EditIndex(), -1);
    EXPECT_EQ(g_eventList->LineText(1), u"    99ms");
    EXPECT_EQ(g_eventList->Selection(), 1);
    EXPECT_GE(done.Take(), 1);

    editor = begin();
    SetWindowTextW(editor, L"    77ms");
    SetFocus(Window());
    EXPECT_EQ(g_eventList->EditorWindow(), nullptr);
    EXPECT_EQ(g_eventList->LineText(1), u"    77ms");
    EXPECT_EQ(g_eventList->Count(), 2 * g_macroTable[g_currentMacro].eventCount - 1);
    EXPECT_GE(done.Take(), 1);

    // Leaving the page: the edit ends with the line's text, the window is not told.
    editor = begin();
    SetWindowTextW(editor, L"    55ms");
    g_suppressEditNotify = 1;
    window_->DestroyMacroPageControls();
    EXPECT_EQ(done.Take(), 0);
}

TEST_F(MacroPageTest, LanguageSwitchOnTheMacroPageShowsTheNewLanguagesFirstGroup)
{
    ASSERT_TRUE(OpenPage());
    g_macroList->Select(1);
    window_->ShowSelectedMacro();
    window_->SwitchToSpanish();
    EXPECT_EQ(g_groupNameEdit->Text(), u"Juegos");
    ASSERT_EQ(g_macroList->Count(), g_macroCount);
    EXPECT_EQ(g_macroList->LineText(0), g_groupMacroNames[0]);
    EXPECT_EQ(g_macroNameEdit->Text(), g_groupMacroNames[g_currentMacro]);
    window_->SwitchToEnglish();
    EXPECT_EQ(g_groupNameEdit->Text(), u"Gaming");
    EXPECT_EQ(g_macroList->LineText(0), g_groupMacroNames[0]);
}

}  // namespace
