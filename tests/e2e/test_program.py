"""The roads a person takes when starting the program. Each test ends what it started."""
import filecmp
import os
import shutil
import subprocess

from PIL import Image, ImageChops, ImageStat

from kestra_e2e import MAIN_TITLE, SOURCE, TIMEOUT, Program, Tree, holds, wait_for

CELL = 32


def kept_cells(mask):
    """The CELL x CELL cells of the window that the mask keeps whole (no pixel cut away)."""
    gray = mask.convert("L")
    for y in range(0, gray.height - CELL + 1, CELL):
        for x in range(0, gray.width - CELL + 1, CELL):
            if gray.crop((x, y, x + CELL, y + CELL)).getextrema()[1] <= 100:
                yield x, y


def test_demo_starts_maps_a_shaped_window_and_paints_page_0(start_demo, display):
    demo = start_demo()
    normal = Image.open(SOURCE / "skins" / "main_normal.jpg").convert("RGB")
    mask = Image.open(SOURCE / "skins" / "main_mask.jpg")
    # The window's rectangle comes from dialog units, whose size follows the fonts Wine finds;
    # the shape cuts it to the mask.
    assert display.shape_size(demo.window) == mask.size

    # Painting may come a little after the window maps; texts drawn over the page (fonts differ
    # between machines) make some cells differ: the skin's own preview of page 0 matches in 89% of
    # the cells, the other pages in at most 50%.
    def painted():
        shot = Image.open(demo.screenshot("page0", settle=0)).convert("RGB")
        cells = list(kept_cells(mask))
        same = 0
        for cx, cy in cells:
            box = (cx, cy, cx + CELL, cy + CELL)
            diff = ImageStat.Stat(ImageChops.difference(shot.crop(box), normal.crop(box))).mean
            same += max(diff) < 12
        return cells and same >= 0.75 * len(cells)

    wait_for("page 0 painted as main_normal.jpg", painted, step=1, alive=demo)
    assert demo.quit() == 0


def test_product_without_mouse_asks_for_it_and_ends(start, display):
    program = start("TEV_Kestra.exe")
    wait_for("the plug-in message", lambda: display.windows("^TEV_Kestra$"))
    assert not display.windows(f"^{MAIN_TITLE}$")
    display.key("Return")
    assert program.wait_exit() == 0


def test_hide_starts_minimised_and_a_second_start_restores_it(start, start_demo, display):
    first = start_demo(args=["-HIDE"], visible=False)
    # With no window manager, Wine shows a minimised window as a small title bar.
    full_width = Image.open(SOURCE / "skins" / "main_mask.jpg").width

    def minimised():
        return display.geometry(first.window)[2] < full_width
    wait_for("the minimised window", minimised, alive=first)
    holds("the window minimised", minimised, 2, alive=first)
    second = start("TEV_Kestra_sim.exe")
    assert second.wait_exit() == 0
    assert "another copy of the program runs" in second.log_tail()
    wait_for("the restored window", lambda: not minimised(), alive=first)
    assert first.quit() == 0


def test_missing_main_layout_gives_one_message_and_ends(start, display):
    program = start("TEV_Kestra_sim.exe",
                    prepare=lambda folder: (folder / "skins" / "INI_EN" / "skin_main_en.ini").unlink())
    wait_for("the message", lambda: display.windows("^TEV_Kestra_sim$"))
    display.key("Return")
    assert program.wait_exit() == 0
    assert not display.windows("^TEV_Kestra_sim$")
def test_harness_drives_the_demo_and_its_mouse(start_demo):
    demo = start_demo()
    # Clicks at layout coordinates and screenshots of the window (what the pages do with clicks
    # is tested where they are built).
    demo.click_control("tab1")
    shot = Image.open(demo.screenshot("after_tab1_click"))
    assert shot.size == Image.open(SOURCE / "skins" / "main_mask.jpg").size
    # A power broadcast applies the settings: they land in the mouse's memory.
    demo.command("power")
    wait_for("the settings in the mouse's memory", demo.memory, alive=demo)
    demo.mark()
    demo.profile(2)
    demo.wait_log("the profile switch reported", lambda lines: any(line.startswith("input") for line in lines))
    assert demo.quit() == 0


def test_a_tree_named_by_a_relative_path_runs_its_programs(tree, display, tmp_path):
    """KESTRA_BUILD_DIR relative to where the tests or the start benchmark run: a program of the
    tree (the benchmark's plain window, started from the tree itself) still starts."""
    relative = Tree(os.path.relpath(tree.build))
    plain = relative.build / "bench" / "plain_window.exe"
    program = Program(relative, display, plain.parent, plain.name, ("64", "48", "FF0000"),
                      log_path=tmp_path / "plain_window.log")
    try:
        wait_for("the plain window", lambda: display.windows(f"^{MAIN_TITLE}$"), alive=program)
    finally:
        program.end()


def test_tests_start_from_the_shipped_data(tree):
    """Every test runs on a copy of the build's program folders: their data is the shipped data,
    whatever ran before (the demo of scripts/run-demo.sh saves into a folder of its own)."""
    for exe in "TEV_Kestra.exe", "TEV_Kestra_sim.exe":
        folder = tree.folder(exe)
        shipped = sorted(p.relative_to(SOURCE) for p in (SOURCE / "skins").rglob("*") if p.is_file())
        copied = sorted(p.relative_to(folder) for p in (folder / "skins").rglob("*") if p.is_file())
        assert copied == shipped, folder
        _, changed, missing = filecmp.cmpfiles(SOURCE, folder, [str(p) for p in shipped] + ["constMacro.dat"],
                                               shallow=False)
        assert not changed and not missing, f"{folder} differs from the shipped data: {changed + missing}"


def test_a_start_on_a_display_that_takes_no_client_says_why_it_ends(tree, wine, tmp_path, output):
    """A program started where no display takes clients makes no window: it ends with status 1 and
    its log says why."""
    folder = tmp_path / "program_sim"
    shutil.copytree(tree.folder("TEV_Kestra_sim.exe"), folder)
    log = output / "TEV_Kestra_sim.log"
    with open(log, "wb") as out:
        status = subprocess.run([tree.loader, str(folder / "TEV_Kestra_sim.exe")], cwd=folder,
                                env=dict(wine.display.env, DISPLAY=":65000"), stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.STDOUT, timeout=TIMEOUT).returncode
    assert status == 1
    assert "no main window came" in log.read_text(errors="replace")
