#!/usr/bin/python3
"""Reads the bingo window as a screen reader does, from outside the program, through
AT-SPI: one line for every object below the window, depth first, with the names of the
objects above it inside the window (joined by " / "), its role, name, description,
states and extents on the screen, separated by tabs.

read_screen.py              reads the window
read_screen.py --press NAME  presses the push button NAME through its action instead
read_screen.py --absent     succeeds only if no such window comes within five seconds
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TITLE = "Orvel Bingo"


def find_window(timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is None or app.get_name() != TITLE:
                continue
            for j in range(app.get_child_count()):
                window = app.get_child_at_index(j)
                if window is not None and window.get_name() == TITLE:
                    return window
        time.sleep(0.1)
    return None


def children(node):
    for i in range(node.get_child_count()):
        yield node.get_child_at_index(i)


def describe(path, node):
    states = ",".join(sorted(s.value_nick for s in node.get_state_set().get_states()))
    e = node.get_extents(Atspi.CoordType.SCREEN)
    fields = [" / ".join(path), node.get_role_name(), node.get_name(), node.get_description() or "", states,
              f"{e.x},{e.y},{e.width},{e.height}"]
    return "\t".join(fields)


def walk(node, path):
    for child in children(node):
        print(describe(path, child))
        walk(child, path + [child.get_name()])


def main(argv):
    if argv[1:] == ["--absent"]:
        sys.exit(f"{TITLE!r} is on the accessibility bus" if find_window(5) else 0)
    window = find_window(20)
    if window is None:
        sys.exit(f"waited 20 s for a window {TITLE!r} on the accessibility bus")
    if len(argv) == 3 and argv[1] == "--press":
        buttons = [c for c in children(window) if c.get_role() == Atspi.Role.PUSH_BUTTON and c.get_name() == argv[2]]
        if not buttons:
            sys.exit(f"no push button {argv[2]!r}")
        buttons[0].do_action(0)
        return
    walk(window, [])


if __name__ == "__main__":
    main(sys.argv)
