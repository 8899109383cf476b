"""What the mouse reports while the window is open (a DPI step, a macro step, a profile switch)
and a power broadcast, in each of the two languages. Each test ends what it started."""
import pytest
from PIL import Image, ImageChops

from kestra_e2e import LANGUAGES, config_value, first_group_file, set_config_value, wait_for
from test_person_session import MAIN_MENU, MENU_ROW, MENU_WIDTH, PROFILE_ROW, hover_and_click, open_second_level, \
    popup, popup_gone, row_point

# Device slot 8 is K7 of a profile, DPI Up in the shipped configuration.
DPI_UP_SLOT = 8
FIRST_FILE_MACRO = 0x100  # group 1, macro 1
# Reports the program sends for a button: the fire key's start or stop, a media key.
FIRE_KEY, CONSUMER_KEY = "07 11 ", "07 17 "


def same(a, b):
    return ImageChops.difference(a, b).getbbox() is None


def sent(lines):
    """The reports the program sent, of log lines."""
    return [line for line in lines if not line.startswith(("read", "input"))]


def settled(demo, command, what):
    """Sends a control command and waits until the reports it makes the program send have all
    gone out (the log of sent reports stops growing); returns them."""
    demo.mark()
    demo.command(command)
    seen = [-1]

    def quiet():
        length = len(sent(demo.log_since()))
        done = length > 0 and length == seen[0]
        seen[0] = length
        return done
    wait_for(what, quiet, step=2, alive=demo)
    return sent(demo.log_since())


def applied(demo):
    """Posts a power broadcast and waits until the apply it starts has sent its last report."""
    return settled(demo, "power", "the apply's reports")


@pytest.mark.parametrize("language", ["english", "spanish"])
def test_mouse_reports_show_in_the_window(start_demo, language):
    def prepare(folder):
        set_config_value(folder, "VER_SEL", LANGUAGES[language][0])
        # The macro step plays on the first button's file macro.
        set_config_value(folder, "K0", FIRST_FILE_MACRO, "Config1")

    demo = start_demo(prepare=prepare)
    folder = demo.folder
    group_file = first_group_file(folder, language)
    shipped = group_file.read_bytes()
    # The settings land in the mouse: the step then knows where the first button's macro is.
    assert applied(demo)

    # A DPI step on the mouse: the level is kept and the performance page repaints.
    demo.click_control("tab1")
    performance = Image.open(demo.screenshot("performance_before")).convert("RGB")
    level = config_value(folder, "DPI_LEVEL", "Config1")
    demo.press(DPI_UP_SLOT)
    demo.release(DPI_UP_SLOT)
    wait_for("the DPI level kept", lambda: config_value(folder, "DPI_LEVEL", "Config1") != level, alive=demo)
    wait_for("the DPI segment repainted", lambda: not same(performance, Image.open(
        demo.screenshot("performance_after")).convert("RGB")), alive=demo)

    # A macro step: the first button's macro goes to the mouse again (only its moves change,
    # and the shipped macro has none, so its group file stays as it was).
    demo.mark()
    demo.step("up")
    wait_for("the stepped macro sent", lambda: sent(demo.log_since()), alive=demo)
    assert group_file.read_bytes() == shipped

    # A profile switch: kept as CurConfig and shown on the first page.
    demo.click_control("tab0")
    first_page = Image.open(demo.screenshot("profile_before")).convert("RGB")
    demo.profile(2)
    wait_for("CurConfig 2", lambda: config_value(folder, "CurConfig") == 2, alive=demo)
    wait_for("the profile shown", lambda: not same(first_page, Image.open(
        demo.screenshot("profile_after")).convert("RGB")), alive=demo)
    assert demo.quit() == 0


@pytest.mark.parametrize("language", ["english", "spanish"])
def test_power_broadcast_applies_again(start_demo, language):
    demo = start_demo(prepare=lambda folder: set_config_value(folder, "VER_SEL", LANGUAGES[language][0]))
    first = applied(demo)
    memory = demo.memory()
    # Each broadcast applies the whole configuration again, with the same reports.
    assert applied(demo) == first
    assert demo.memory() == memory
    assert demo.quit() == 0


def test_presses_do_what_the_mouse_was_given(start_demo):
    """The shipped profiles: profile 1 has DPI Up on slot 8, Back on slot 4 and a macro on slot 9;
    profile 2 has the fire key on slot 9, profile 4 Mute on slot 8. Profiles only shown in the
    window and a button changed without applying send nothing the mouse was not given."""
    demo = start_demo()
    folder = demo.folder

    def dpi_up_followed():
        """Presses the mouse's DPI Up (profile 1's) and waits until its level is kept in profile
        1's section: every report the mouse sent before it has been carried out by then."""
        level = config_value(folder, "DPI_LEVEL", "Config1")
        demo.press(DPI_UP_SLOT)
        demo.release(DPI_UP_SLOT)
        wait_for("the DPI level kept in [Config1]",
                 lambda: config_value(folder, "DPI_LEVEL", "Config1") != level, alive=demo)

    def choose_profile(number):
        demo.click_control("profile")
        hover_and_click(demo, *row_point(popup(demo, MAIN_MENU), number, PROFILE_ROW))
        popup_gone(demo, MAIN_MENU)
        wait_for(f"CurConfig {number}", lambda: config_value(folder, "CurConfig") == number, alive=demo)

    # Before any apply the mouse's buttons do what the profiles loaded at the start give them.
    dpi_up_followed()
    assert applied(demo)

    # Button 4 (Back in the mouse) given Volume Up on the page, not applied: no Volume Up.
    _, sub = open_second_level(demo, "mouse_button4", 8)
    hover_and_click(demo, *row_point(sub, 4, MENU_ROW, MENU_WIDTH))
    popup_gone(demo, MAIN_MENU)
    demo.mark()
    demo.press(4)
    demo.release(4)
    dpi_up_followed()
    assert not [line for line in sent(demo.log_since()) if line.startswith(CONSUMER_KEY)]

    # Profile 2 only shown: the mouse plays profile 1's macro on button 9, no fire key.
    choose_profile(2)
    demo.mark()
    demo.press(9)
    demo.release(9)
    dpi_up_followed()
    assert not [line for line in sent(demo.log_since()) if line.startswith(FIRE_KEY)]

    # Profile 4 shown: the mouse's DPI Up is followed (above) and sends no Mute; profile 4's
    # section keeps its level.
    choose_profile(4)
    kept = config_value(folder, "DPI_LEVEL", "Config4")
    demo.mark()
    dpi_up_followed()
    assert not [line for line in sent(demo.log_since()) if line.startswith(CONSUMER_KEY)]
    assert config_value(folder, "DPI_LEVEL", "Config4") == kept
    assert demo.quit() == 0
