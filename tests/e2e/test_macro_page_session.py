"""A person manages macros on the macro page with the pointer and the keyboard: a new group
renamed by typing a name with a blank and a dot, three new macros: one renamed with a repeat
count, one built with the event list's menu, one deleted; and an apply; after a restart the
group and the macros are there, on disk, on the page and in the mouse, without a message. Then the
factory macros restored: the buttons bound to the group it removed are free again. And, in each
language, an empty macro chosen after a held one takes a count, and a group name is typed past the
name of a group exported into the macro folder. And, in each language, buttons bound to factory
macros keep them through a deleted group, a deleted macro and the restores after them, and a step
plays the first button's macro all along."""
import shutil
import subprocess

import pytest
from PIL import Image, ImageChops

from kestra_e2e import LANGUAGES, config_value, first_group_file, probe_memory, set_config_value, wait_for
from test_mouse_reports import applied, settled

MESSAGE = "^TEV_Kestra_sim$"
MACRO_FOLDER = "skins/INI_EN/macro"
GROUP = "Raid v1.2"  # typed key by key: "Raid " and "Raid v1." are no names on the way
MAIN_MENU = "^MainMenuDlg$"
MENU_ROW = 26  # menu_mask.jpg's height / 15
LIST_LINE = 8  # the middle of a list's first line, below its top
MACRO_LAYOUTS = {"english": "skin_mac_en.ini", "spanish": "skin_mac.ini"}
LOOP_FIELD = 20  # a record line's play-mode field


def read_ini(path):
    """{key: value} of every line key=value of an INI file (sections folded)."""
    values = {}
    for line in path.read_text().splitlines():
        key, sep, value = line.strip().partition("=")
        if sep:
            values[key] = value
    return values


def record_fields(line):
    """The three-digit fields of a macro record line."""
    return [int(line[i:i + 3]) for i in range(0, len(line) - 2, 3)]


def record_name(fields):
    """The name a record line holds: UTF-16 little-endian units in its first 20 fields."""
    units = [fields[i] | fields[i + 1] << 8 for i in range(0, 20, 2)]
    return "".join(map(chr, units)).split("\0")[0]


def group_macros(path):
    """[(name, repeat count)] of a group file's records, in order."""
    values = read_ini(path)
    records = [record_fields(values[str(i)]) for i in range(int(values["macroNum"]))]
    return [(record_name(f), f[21] | f[22] << 8) for f in records]


def no_message(demo):
    demo.wait_still()
    assert not demo.display.windows(MESSAGE), "a message box showed"


def retype(demo, edit, text, page=None):
    """Clicks into an edit of the page (English layout unless `page`), selects what it holds and
    types `text` over it."""
    page = page or demo.layout("skin_mac_en.ini")
    demo.click(*page.center(edit, "EDIT"))
    demo.key("End", "shift+Home")
    if text:
        rect = page.rect(edit, "EDIT")
        before = demo.picture(rect)
        demo.type(text)
        demo.wait_changed(f"{text} typed into {edit}", before, rect)


def clipboard(display):
    """The X clipboard's text ("" when nobody offers one)."""
    try:
        return subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=display.env, capture_output=True,
                              text=True, timeout=5).stdout
    except subprocess.TimeoutExpired:
        return ""


def edit_text(demo, edit, before=""):
    """What an edit of the page holds, copied with Ctrl+C and read from the X clipboard, once
    the clipboard no longer holds `before`."""
    retype(demo, edit, "")
    demo.key("ctrl+c")
    return wait_for(f"the text of {edit}", lambda: (text := clipboard(demo.display)) != before and text,
                    timeout=20, alive=demo)


def choose_row(demo, opener, row, page=None):
    """Opens a pop-up of the macro page (its layout `page`, English by default) and clicks its
    row (0 the first)."""
    demo.click(*(page or demo.layout("skin_mac_en.ini")).center(opener))
    box = wait_for("the pop-up", lambda: demo.display.windows(MAIN_MENU), alive=demo)
    x, y, width, _ = demo.display.wait_placed("the pop-up", box[-1], alive=demo)
    demo.display.hover(x + width // 2, y + row * MENU_ROW + MENU_ROW // 2, alive=demo)
    demo.display.click(x + width // 2, y + row * MENU_ROW + MENU_ROW // 2)
    wait_for("the pop-up closed", lambda: not demo.display.windows(MAIN_MENU), alive=demo)


def test_macro_group_and_macro_made_by_hand_survive_a_restart(start, tree, display):
    def prepare(folder):
        # Mouse buttons 4 and 5 play the fourth group's two macros about to be made.
        set_config_value(folder, "K3", 4 << 8 | 1, "Config1")
        set_config_value(folder, "K4", 4 << 8 | 0, "Config1")

    demo = start.demo(prepare=prepare)
    page = demo.layout("skin_mac_en.ini")
    folder = demo.folder / MACRO_FOLDER
    group_file = folder / f"{GROUP}.dat"
    demo.click_control("tab2")
    demo.screenshot("macro_page_start")

    demo.click(*page.center("new_group"))
    wait_for("the new group's file", lambda: (folder / "New.dat").exists(), alive=demo)
    retype(demo, "group_name", GROUP)
    wait_for("the group renamed", lambda: group_file.exists() and not (folder / "New.dat").exists(), alive=demo)
    no_message(demo)

    demo.click(*page.center("new_macro"))
    retype(demo, "macro_name", "Sniper")
    demo.click(*page.center("mode_repeat"))
    retype(demo, "repeat_count", "25")
    wait_for("the macro saved", lambda: group_macros(group_file) == [("Sniper", 25)], alive=demo)

    # A macro built with the event list's menu: a delay inserted into a new macro. It is played
    # once, in its file and in the mouse.
    demo.click(*page.center("new_macro"))
    ex, ey, _, _ = page.rect("event_list", "MACRODISPLAY")
    shown = display.visible()
    demo.click(ex + 20, ey + LIST_LINE, button=3)
    display.wait_new_window("the event list's menu", shown, alive=demo)
    for _ in range(4):  # from the menu's end: Delete, Modify delay, Change parameters, Insert [delay]
        demo.key("Up")
    demo.key("Return")
    wait_for("the macro built", lambda: group_macros(group_file) == [("Sniper", 25), ("New", 1)], alive=demo)
    demo.screenshot("menu_macro")
    retype(demo, "macro_name", "Burst")
    wait_for("the macro renamed", lambda: group_macros(group_file) == [("Sniper", 25), ("Burst", 1)], alive=demo)

    # A third one, deleted.
    demo.click(*page.center("new_macro"))
    demo.screenshot("three_macros")
    demo.click(*page.center("delete_macro"))
    no_message(demo)
    demo.screenshot("two_macros")
    demo.apply_by_click()
    demo.wait_log_quiet("the apply's reports")
    applied = demo.memory()
    assert demo.quit() == 0

    groups = read_ini(folder / "macroGrp.ini")
    assert groups["macGrpNum"] == "4"
    assert [groups[str(i)] for i in range(4)] == ["Gaming", "Office", "Browser", GROUP]
    assert group_macros(group_file) == [("Sniper", 25), ("Burst", 1)]
    assert not (folder / "New.dat").exists()
    assert applied == probe_memory(tree, display, demo.folder)

    stored = {p.name: p.read_bytes() for p in folder.iterdir()}

    # The restarted program opens the page without a message; the group chosen in the group
    # pop-up (its fourth row) shows its macro.
    again = start.demo_again(demo)
    again.click_control("tab2")
    no_message(again)
    again.screenshot("macro_page_restarted")
    choose_row(again, "group_menu", 3)
    no_message(again)
    again.screenshot("macro_page_group_raid")
    group = edit_text(again, "group_name")
    assert (group, edit_text(again, "macro_name", before=group)) == (GROUP, "Sniper")
    assert {p.name: p.read_bytes() for p in folder.iterdir()} == stored

    # Import / Export, Reset (the file-command pop-up's third row): the factory groups alone, and
    # the two buttons bound to the fourth group free again.
    choose_row(again, "file_menu", 2)
    wait_for("the factory groups", lambda: not group_file.exists(), alive=again)
    no_message(again)
    again.click_control("tab0")
    again.screenshot("main_page_restored")
    assert again.quit() == 0
    factory = demo.folder / "skins/INI_EN/macroReset"
    assert {p.name: p.read_bytes() for p in folder.iterdir()} == {p.name: p.read_bytes() for p in factory.iterdir()}
    assert (config_value(demo.folder, "K3", "Config1"), config_value(demo.folder, "K4", "Config1")) == (0, 0)


@pytest.mark.parametrize("language", ["english", "spanish"])
def test_empty_macro_counted_and_group_named_past_an_exported_file(start, language):
    """In the first group a new macro, left empty, chosen in the list after the first macro is
    set to play while held: its repeat count takes what is typed into its edit. Then, with a
    group exported into the macro folder as "Raid.dat", a new group named "Raid 2" by typing: the
    name is taken as typed past "Raid", without a message, and the exported file is kept."""
    value, folder_name = LANGUAGES[language]

    def prepare(folder):
        set_config_value(folder, "VER_SEL", value)
        shutil.copy(first_group_file(folder, language), first_group_file(folder, language).with_name("Raid.dat"))

    demo = start.demo(prepare=prepare)
    page = demo.layout(MACRO_LAYOUTS[language], folder_name[4:])
    folder = demo.folder / "skins" / folder_name / "macro"
    first_group = first_group_file(demo.folder, language)
    shipped = group_macros(first_group)
    first = shipped[0][0]
    demo.click_control("tab2")

    demo.click(*page.center("new_macro"))
    wait_for("the new macro saved", lambda: group_macros(first_group) == shipped + [("New", 1)], alive=demo)
    mx, my, _, _ = page.rect("macro_list", "MACRODISPLAY")
    demo.click(mx + 20, my + LIST_LINE)
    demo.click(*page.center("mode_held"))
    wait_for("the first macro played while held",
             lambda: record_fields(read_ini(first_group)["0"])[LOOP_FIELD] & 3 == 1, alive=demo)
    demo.click(mx + 20, my + LIST_LINE)
    first_name = demo.wait_still("the first macro's name", page.rect("macro_name", "EDIT"))
    demo.key("End")  # the list's last line: the new macro
    demo.wait_changed("the new macro open", first_name, page.rect("macro_name", "EDIT"))
    retype(demo, "repeat_count", "9", page)
    wait_for("the new macro's count", lambda: group_macros(first_group)[-1] == ("New", 9), timeout=60, alive=demo)
    assert group_macros(first_group) == [(first, 1)] + shipped[1:] + [("New", 9)]
    no_message(demo)
    demo.screenshot(f"empty_macro_counted_{language}")

    exported = (folder / "Raid.dat").read_bytes()
    group_file = folder / "Raid 2.dat"
    demo.click(*page.center("new_group"))
    wait_for("the new group's file", lambda: (folder / "New.dat").exists(), alive=demo)
    retype(demo, "group_name", "Raid 2", page)
    wait_for("the group renamed", lambda: group_file.exists() and not (folder / "New.dat").exists(), timeout=60,
             alive=demo)
    no_message(demo)
    assert read_ini(folder / "macroGrp.ini")["3"] == "Raid 2"
    assert not (folder / "Rai.dat").exists()
    assert (folder / "Raid.dat").read_bytes() == exported
    assert demo.quit() == 0


# Buttons of profile 1 bound to factory macros (config.ini's code: group number << 8 | macro): the
# first button (the one the mouse's steps play) and button 4 to the third group's first and fourth
# macros ("New Tab" and "Back", "Pestaña+" and "Atrás"), button 5 to the first group's fourth
# ("Sniper", "Precisión"), and button 9, as shipped, to its third ("Recoil", "Retroceso").
FACTORY_BOUND = {"K0": 3 << 8 | 0, "K3": 3 << 8 | 3, "K4": 1 << 8 | 3, "K8": 1 << 8 | 2}


@pytest.mark.parametrize("language", ["english", "spanish"])
def test_buttons_keep_their_factory_macros_through_deletes_and_restores(start_demo, language):
    def prepare(folder):
        set_config_value(folder, "VER_SEL", LANGUAGES[language][0])
        for key, code in FACTORY_BOUND.items():
            set_config_value(folder, key, code, "Config1")

    def bound():
        return {key: config_value(demo.folder, key, "Config1") for key in FACTORY_BOUND}

    def main_page(name):
        """The main page's look, with the macro names of its buttons, and the mouse's memory after
        an apply; the macro page shown again."""
        demo.click_control("tab0")
        look = Image.open(demo.screenshot(name, settle=1)).convert("RGB")
        applied(demo)
        demo.click_control("tab2")
        return look, demo.memory()

    def same(a, b):
        return ImageChops.difference(a[0], b[0]).getbbox() is None and a[1] == b[1]

    def reset(expected):
        """Import / Export, Reset (the file-command pop-up's third row), waited for until the
        factory macros are back and the buttons' codes in config.ini are `expected`."""
        choose_row(demo, "file_menu", 2, page)
        wait_for("the factory macros", lambda: second_group.exists() and
                 [n for n, _ in group_macros(first_group)] == first_names, alive=demo)
        wait_for(f"the buttons' codes {expected}", lambda: bound() == expected, timeout=30, alive=demo)

    demo = start_demo(prepare=prepare)
    page = demo.layout(MACRO_LAYOUTS[language], LANGUAGES[language][1][4:])
    folder = demo.folder / "skins" / LANGUAGES[language][1] / "macro"
    groups = read_ini(folder / "macroGrp.ini")
    first_group, second_group = folder / f"{groups['0']}.dat", folder / f"{groups['1']}.dat"
    first_names = [name for name, _ in group_macros(first_group)]
    started = main_page("bound_start")
    # The first button's macro stepped: the stream the step sends for it (its moves unchanged,
    # as the factory macro has none).
    settled(demo, "step up", "the stepped macro sent")
    stepped = demo.memory()

    # The second group deleted: the third group's buttons follow it to its new place, and a step
    # still plays the first button's macro.
    choose_row(demo, "group_menu", 1, page)
    demo.click(*page.center("delete_group"))
    wait_for("the group deleted", lambda: not second_group.exists(), alive=demo)
    assert wait_for("the buttons followed", lambda: (b := bound()) != FACTORY_BOUND and b, alive=demo) == \
        dict(FACTORY_BOUND, K0=2 << 8 | 0, K3=2 << 8 | 3)
    settled(demo, "step up", "the stepped macro sent")
    assert demo.memory() == stepped
    no_message(demo)

    # The factory groups back: each button on its macro at its old place, on the page and in the
    # mouse.
    reset(FACTORY_BOUND)
    assert same(main_page("bound_reset"), started)

    # The first group's third macro deleted (the first group is open after the reset): button 9
    # loses it, button 5 follows its own. The reset again: button 5 keeps its macro, not the
    # third one back at its place, and button 9 stays free.
    macro_list = page.rect("macro_list", "MACRODISPLAY")
    x, y, _, _ = macro_list
    demo.click(x + 20, y + LIST_LINE)
    first_chosen = demo.wait_still("the first macro chosen", macro_list)
    demo.key("Down", "Down")
    demo.wait_changed("the third macro chosen", first_chosen, macro_list)
    demo.click(*page.center("delete_macro"))
    wait_for("the macro deleted", lambda: [n for n, _ in group_macros(first_group)] ==
             first_names[:2] + first_names[3:], alive=demo)
    assert wait_for("button 5 followed", lambda: (b := bound())["K4"] != FACTORY_BOUND["K4"] and b, alive=demo) == \
        dict(FACTORY_BOUND, K4=1 << 8 | 2, K8=0)
    deleted = main_page("bound_macro_deleted")
    reset(dict(FACTORY_BOUND, K8=0))
    assert same(main_page("bound_reset_again"), deleted)
    no_message(demo)
    assert demo.quit() == 0
