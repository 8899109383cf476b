"""Closing the window from the system menu (Alt+F4) hides it to the tray instead of ending the
program; a second start, or the tray icon's menu, brings it back, and the menu's other item ends
the program. In each of the two languages; each test ends what it started.

The tray (xembed_tray.py) runs before the program starts: the icon the start-up adds then docks
there at once. Without a tray Wine shows the icon in a "Wine System Tray" window of its own at the
screen's top left, over the main window's logo, and the click that gives the main window the
keyboard would land on that window as soon as it is mapped. A tray that starts after the program
(a start at logon) gets the icon once the shell's "TaskbarCreated" is broadcast."""
import queue
import subprocess
import threading
from pathlib import Path

import pytest
from PIL import Image

from kestra_e2e import LANGUAGES, SOURCE, holds, set_config_value, wait_for

ICON_CENTRE = 12  # the first icon's middle in xembed_tray.py's window, at the screen's top left


class Tray:
    """xembed_tray.py on the display, once it owns the tray selection; its lines ("ready",
    "docked WINDOW") are read as they come, so none waits behind another in a buffer."""

    def __init__(self, display, *args):
        self.process = subprocess.Popen(["/usr/bin/python3", str(Path(__file__).with_name("xembed_tray.py")), *args],
                                        env=display.env, stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=lambda: [self.lines.put(line.split()) for line in self.process.stdout],
                         daemon=True).start()
        assert self.says("start") == "ready"

    def says(self, what, alive=None):
        """The first word of the tray's next line; fails after the usual timeout."""
        return wait_for(f"the tray's {what}", lambda: not self.lines.empty() and self.lines.get(), alive=alive)[0]

    def stop(self):
        self.process.kill()
        self.process.wait()


def give_keys_to(demo, tray):
    """Once the icon start-up added has docked (its window then becomes the active one), a click
    on the logo, read by the program, makes the main window the one keys go to."""
    assert tray.says("docking", alive=demo) == "docked"
    demo.click_control("logo")
    demo.wait_active()


@pytest.mark.parametrize("language", ["english", "spanish"])
def test_system_close_hides_to_the_tray_and_a_second_start_restores(start, start_demo, display, language):
    tray = Tray(display)
    try:
        system_close_and_second_start(start, start_demo, display, language, tray)
    finally:
        tray.stop()


def system_close_and_second_start(start, start_demo, display, language, tray):
    demo = start_demo(prepare=lambda folder: set_config_value(folder, "VER_SEL", LANGUAGES[language][0]))
    full_width = Image.open(SOURCE / "skins" / "main_mask.jpg").width

    def minimised():
        return display.geometry(demo.window)[2] < full_width
    give_keys_to(demo, tray)
    demo.key("alt+F4")
    # With no window manager, Wine shows a minimised window as a small title bar.
    wait_for("the window hidden to the tray", minimised, alive=demo)
    holds("the window hidden", minimised, 2, alive=demo)
    second = start("TEV_Kestra_sim.exe")
    assert second.wait_exit() == 0
    wait_for("the restored window", lambda: not minimised(), alive=demo)
    assert demo.quit() == 0


def visible_windows(display):
    found = display.run("xdotool", "search", "--onlyvisible", "--name", ".*", check=False).stdout
    return {int(w) for w in found.split()}


def choose_from_tray_menu(display, demo, row, icon=(ICON_CENTRE, ICON_CENTRE), shot=None):
    """A right-click on a docked icon (the first one unless told), then a click on item `row` of
    the menu it opens (its picture into `shot` first, when given); gives the menu's x, y, width,
    height."""
    before = visible_windows(display)
    display.click(*icon, button=3)
    menu = wait_for("the tray menu", lambda: sorted(visible_windows(display) - before), alive=demo)[0]
    x, y, width, height = display.geometry(menu)
    if shot:
        display.screenshot(shot, (x, y, width, height))
    display.hover(x + width // 2, y + height * (2 * row + 1) // 4, alive=demo)
    display.click(x + width // 2, y + height * (2 * row + 1) // 4)
    return x, y, width, height


@pytest.mark.parametrize("language", ["english", "spanish"])
@pytest.mark.parametrize("item", ["show", "exit"])
def test_tray_menu_shows_the_window_or_ends_the_program(start_demo, display, output, language, item):
    tray = Tray(display)
    try:
        demo = start_demo(prepare=lambda folder: set_config_value(folder, "VER_SEL", LANGUAGES[language][0]))
        full_width = Image.open(SOURCE / "skins" / "main_mask.jpg").width
        give_keys_to(demo, tray)
        demo.key("alt+F4")
        wait_for("the window hidden to the tray", lambda: display.geometry(demo.window)[2] < full_width, alive=demo)
        choose_from_tray_menu(display, demo, 0 if item == "show" else 1, shot=output / "tray_menu.png")
        if item == "show":
            wait_for("the restored window", lambda: display.geometry(demo.window)[2] >= full_width, alive=demo)
            assert demo.quit() == 0
        else:
            assert demo.wait_exit(timeout=60) == 0
    finally:
        tray.stop()


def test_the_icon_comes_back_when_the_taskbar_restarts(start_demo, display):
    """A -HIDE start (as at logon) shows only the icon; then the desktop's tray restarts, and the
    new tray does not hold the icon (it is not announced to the icons, as Windows tells nobody but
    by its "TaskbarCreated"). That broadcast brings the icon back, and its menu works."""
    tray = Tray(display)
    try:
        demo = start_demo(args=["-HIDE"], visible=False)
        assert tray.says("docking", alive=demo) == "docked"
        tray.stop()
        tray = Tray(display, "--unannounced")
        demo.command("taskbar")
        icon = int(wait_for("the icon docked in the new tray", lambda: not tray.lines.empty() and tray.lines.get(),
                            alive=demo)[1])
        full_width = Image.open(SOURCE / "skins" / "main_mask.jpg").width
        assert display.geometry(demo.window)[2] < full_width
        x, y, width, height = display.geometry(icon)
        choose_from_tray_menu(display, demo, 0, (x + width // 2, y + height // 2))
        wait_for("the restored window", lambda: display.geometry(demo.window)[2] >= full_width, alive=demo)
        assert demo.quit() == 0
    finally:
        tray.stop()
