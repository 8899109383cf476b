"""The window's life as a person lives it, in each of the two languages: the About box from the
system menu closed with OK, the window hidden to the tray with frame button 0 and brought back
from there, profile 2 chosen, configurations imported through the file dialog (one with only the
buttons, or short of another key a load reads, refused; one exported from a run in the other
language on another profile taken and shown at once, the running language and profile kept for
the next start), and Exit from the tray. Each test ends what it started."""
import re

import pytest
from PIL import Image, ImageChops

from kestra_e2e import LANGUAGES, SOURCE, config_value, set_config_value, wait_for
from test_mouse_reports import applied
from test_person_session import MAIN_MENU, PROFILE_ROW, hover_and_click, popup, popup_gone, row_point
from test_tray import ICON_CENTRE, Tray, give_keys_to, visible_windows

MAIN_LAYOUTS = {"english": "skin_main_en.ini", "spanish": "skin_main.ini"}
ABOUT = "^About TEV_Kestra$"
OPEN = "^Open$"
MESSAGE = "^TEV_Kestra_sim$"


def import_config(demo, main, path):
    """The import button, the path typed into the file dialog's name and Return."""
    demo.click(*main.center("import"))
    dialog = wait_for("the file dialog", lambda: demo.display.windows(OPEN), alive=demo)[0]
    demo.display.wait_still("the file dialog", demo.display.wait_placed("the file dialog", dialog, alive=demo), alive=demo)
    demo.type("Z:" + str(path).replace("/", "\\"))
    demo.key("Return")
    wait_for("the file dialog closed", lambda: not demo.display.windows(OPEN), alive=demo)


def without_key(text, section, key):
    """A configuration's text without one key of one section."""
    shorter = re.sub(rf"(^\[{section}\][^\[]*?^){key}=[^\r\n]*\r\n", r"\g<1>", text, count=1, flags=re.M | re.S)
    assert shorter != text
    return shorter


# Keys a load reads, each of which missing makes an import refused: a button of one profile, a
# light reaction, a factory button and a program-wide key of the factory section a reset loads.
SHORT_OF = {"english": [("Config3", "K8"), ("CfgReset2", "K5")],
            "spanish": [("Config1", "LED_REACT_EN0"), ("CfgReset2", "FIRE_TIME")]}


def buttons_only(text):
    """A configuration's text with only the button keys left in its profile sections."""
    kept, profile = [], False
    for line in text.splitlines():
        if line.startswith("["):
            profile = line.startswith("[Config")
        if not profile or line.startswith(("[", "K")):
            kept.append(line)
    return "\r\n".join(kept) + "\r\n"


@pytest.mark.parametrize("language", ["english", "spanish"])
def test_about_tray_profile_and_exit(start_demo, display, output, language):
    value, folder_name = LANGUAGES[language]
    tray = Tray(display)
    try:
        demo = start_demo(prepare=lambda folder: set_config_value(folder, "VER_SEL", value))
        main = demo.layout(MAIN_LAYOUTS[language], folder_name[4:])
        full_width = Image.open(SOURCE / "skins" / "main_mask.jpg").width

        # About: the system menu's last item; OK (Enter) closes it and gives the window back.
        give_keys_to(demo, tray)
        # (Wine opens the menu, and moves in it, a moment after each key.)
        shown = visible_windows(display)
        demo.key("alt+space")
        menu = display.wait_new_window("the system menu", shown, alive=demo)
        box = display.wait_placed("the system menu", menu, alive=demo)
        opened = display.wait_still("the system menu", box, alive=demo)
        demo.key("Up")
        display.wait_changed("the system menu's last item chosen", opened, box, alive=demo)
        demo.key("Return")
        wait_for("the About box", lambda: display.windows(ABOUT), alive=demo)
        demo.key("Return")
        wait_for("the About box closed", lambda: not display.windows(ABOUT), alive=demo)

        # Frame button 0 hides the window to the tray; a double click on the icon brings it back,
        # and the next apply leaves the mouse's memory as it was.
        first = applied(demo)
        memory = demo.memory()
        demo.click(*main.center("minimize"))
        wait_for("the window hidden to the tray", lambda: display.geometry(demo.window)[2] < full_width, alive=demo)
        display.move(ICON_CENTRE, ICON_CENTRE)
        display.run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        wait_for("the restored window", lambda: display.geometry(demo.window)[2] >= full_width, alive=demo)
        assert applied(demo) == first
        assert demo.memory() == memory

        # Profile 2 from the profile pop-up: kept, and the page shows its names at once.
        before = Image.open(demo.screenshot("profile_1")).convert("RGB")
        demo.click(*main.center("profile"))
        box = popup(demo, MAIN_MENU)
        hover_and_click(demo, *row_point(box, 2, PROFILE_ROW))
        popup_gone(demo, MAIN_MENU)
        wait_for("CurConfig 2", lambda: config_value(demo.folder, "CurConfig") == 2, alive=demo)
        shown = Image.open(demo.screenshot("profile_2")).convert("RGB")
        x, y, width, height = main.rect("mouse_button9")  # Macro in profile 1, DPI Up in profile 2
        assert ImageChops.difference(before, shown).getbbox() is not None
        assert ImageChops.difference(before.crop((x, y, x + width, y + height)),
                                     shown.crop((x, y, x + width, y + height))).getbbox() is not None

        # Import: a file with only the buttons of the profiles, or short of one other key a load
        # reads, is refused with "Error!" and changes nothing; a whole one, exported from a run
        # in the other language on profile 3 with profile 2's ninth button changed, is taken: the
        # page shows that button at once, and [Init] keeps this run's language and profile.
        config = demo.folder / "skins" / "config" / "config.ini"
        kept = config.read_bytes()
        partial = demo.folder.parent / "buttons_only.ini"
        partial.write_text(buttons_only(kept.decode()), newline="")
        shorter = [partial]
        for section, key in SHORT_OF[language]:
            shorter.append(demo.folder.parent / f"no_{section}_{key}.ini")
            shorter[-1].write_text(without_key(kept.decode(), section, key), newline="")
        for path in shorter:
            import_config(demo, main, path)
            wait_for("the refusal", lambda: display.windows(MESSAGE), alive=demo)
            demo.key("Return")
            wait_for("the refusal closed", lambda: not display.windows(MESSAGE), alive=demo)
            assert config.read_bytes() == kept, path.name
        whole = demo.folder.parent / "exported.ini"
        text = kept.decode().replace(f"VER_SEL={value}", f"VER_SEL={1 - value}").replace("CurConfig=2", "CurConfig=3")
        whole.write_text(re.sub(r"(^\[Config2\][^\[]*?^K8=)\d+", r"\g<1>1", text, count=1, flags=re.M | re.S),
                         newline="")
        before = Image.open(demo.screenshot("before_import")).convert("RGB")
        import_config(demo, main, whole)
        wait_for("the import", lambda: config.read_bytes() != kept, alive=demo)
        x, y, width, height = main.rect("mouse_button9")
        demo.wait_changed("button 9 shown as imported", before.crop((x, y, x + width, y + height)), (x, y, width, height))
        shown = Image.open(demo.screenshot("imported")).convert("RGB")
        assert ImageChops.difference(before.crop((x, y, x + width, y + height)),
                                     shown.crop((x, y, x + width, y + height))).getbbox() is not None
        assert not display.windows(MESSAGE)
        assert (config_value(demo.folder, "VER_SEL"), config_value(demo.folder, "CurConfig")) == (value, 2)
        assert config_value(demo.folder, "K8", "Config2") == 1

        # Exit from the tray's menu ends the program (hidden first: on this display the window's
        # corner covers the icon).
        demo.click(*main.center("minimize"))
        wait_for("the window hidden to the tray", lambda: display.geometry(demo.window)[2] < full_width, alive=demo)
        shown_before = visible_windows(display)
        display.click(ICON_CENTRE, ICON_CENTRE, button=3)
        menu = wait_for("the tray menu", lambda: sorted(visible_windows(display) - shown_before), alive=demo)[0]
        x, y, width, height = display.geometry(menu)
        hover_and_click(demo, x + width // 2, y + height * 3 // 4)
        assert demo.wait_exit(timeout=60) == 0
    finally:
        tray.stop()
