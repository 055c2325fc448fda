#!/usr/bin/python3
"""Plays two games of bingo as a blind player does: through AT-SPI alone, from outside the
program. The first game goes to a win: press Start by its action, read each call from the
list "Calls", press every cell that shows it until a card says "bingo", then press New
game. The second ends with a wrong mark on card 2.

It judges nothing: it prints what it did and read, one fact a line, its fields
separated by tabs, for the test to judge.

  game N                        a game begins
  cell CARD SUB ROW COL NUMBER  a cell as read after Start (SUB 0-2 top to bottom)
  call WORDS                    a call read from the list, when it first appears there
  mark CARD SUB ROW COL STATE   a cell pressed by its action, and its state after
  outcome CARD DESCRIPTION      every card's group once the game has ended
  complete CARD SUB ROW COL     a cell that reads "on a completed line"
  row NAME SHOWING              a status line ("Time: 12 seconds") and whether it shows
  banner CARD SHOWING           a card's banner
  locked CARD SUB ROW COL STATES DESCRIPTION   a cell pressed after the end, as it reads then
  button NAME SHOWING           a push button
  calls COUNT                   how many calls the list holds
  plain CARD NAMES              the names of a card's cells in reading order, after New game

Every wait has a limit; when it runs out the player exits, saying what it waited for.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

TITLE = "Orvel Bingo"
PRESS = ("Press", "press", "click")


def say(*fields):
    print("\t".join(str(f) for f in fields), flush=True)


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, predicate, timeout):
    deadline = time.monotonic() + timeout
    while True:
        pump()
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            sys.exit(f"waited {timeout} s for {what}")
        time.sleep(0.02)


def find_window():
    def window():
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app is not None and app.get_name() == TITLE:
                for w in children(app):
                    if w is not None and w.get_name() == TITLE:
                        return w
        return None
    return wait_for(f"a window {TITLE!r} on the accessibility bus", window, 30)


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def showing(node):
    """On show: told showing, with words. The window's texts that come and go are never told
    hidden, as a reader would keep that; hidden, they have no words."""
    return node.get_state_set().contains(Atspi.StateType.SHOWING) and node.get_name() != ""


def states(node):
    return ",".join(sorted(s.value_nick for s in node.get_state_set().get_states()))


def press(node):
    for i in range(node.get_n_actions()):
        if node.get_action_name(i) in PRESS:
            node.do_action(i)
            return
    sys.exit(f"{node.get_role_name()} {node.get_name()!r} has no press action")


class Window:
    def __init__(self, window):
        self.window = window
        kids = children(window)
        self.cards = [k for k in kids if k.get_role() == Atspi.Role.PANEL and k.get_name().startswith("Card ")]
        self.calls = next(k for k in kids if k.get_role() == Atspi.Role.LIST)
        self.labels = [k for k in kids if k.get_role() == Atspi.Role.LABEL]
        # the title and the version, the best time, the two notices; the time and the
        # count are the status bar
        if len(self.labels) != 5:
            sys.exit(f"{len(self.labels)} texts in the window")
        status = next(k for k in kids if k.get_role() == Atspi.Role.STATUS_BAR)
        self.status = {"Time:": status, "numbers gone": status, "Best:": self.labels[2]}
        self.buttons = {k.get_name(): k for k in kids if k.get_role() == Atspi.Role.PUSH_BUTTON}
        if len(self.cards) != 4:
            sys.exit(f"{len(self.cards)} cards in the window")

    def tables(self, card):
        return [t for t in children(self.cards[card - 1]) if t.get_role() == Atspi.Role.TABLE]

    def banner(self, card):
        return next(k for k in children(self.cards[card - 1]) if k.get_role() == Atspi.Role.LABEL)

    def cells(self):
        for card in range(1, 5):
            for sub, table in enumerate(self.tables(card)):
                for row in range(table.get_n_rows()):
                    for col in range(table.get_n_columns()):
                        yield card, sub, row, col, table.get_accessible_at(row, col)

    def row(self, words):
        return self.status[words]

    def calls_on_show(self):
        return [c.get_name() for c in children(self.calls)]

    def outcomes(self):
        return [card.get_description() for card in self.cards]


def read_new_calls(w, seen):
    fresh = [words for words in w.calls_on_show() if words not in seen]
    for words in fresh:
        seen.append(words)
        say("call", words)
    return fresh


def start(w, game):
    say("game", game)
    press(w.buttons["Start"])
    wait_for("the time to show after Start", lambda: showing(w.row("Time:")), 10)
    numbers = {}
    for card, sub, row, col, cell in w.cells():
        say("cell", card, sub, row, col, cell.get_name())
        numbers.setdefault(cell.get_name(), []).append((card, sub, row, col, cell))
    return numbers


def report_end(w):
    pump()
    for card, words in enumerate(w.outcomes(), 1):
        say("outcome", card, words)
        say("banner", card, int(showing(w.banner(card))))
    for card, sub, row, col, cell in w.cells():
        if cell.get_description() == "on a completed line":
            say("complete", card, sub, row, col)
    for start_words in ("Time:", "numbers gone", "Best:"):
        label = w.row(start_words)
        say("row", label.get_name(), int(showing(label)))
    for name, button in w.buttons.items():
        say("button", name, int(showing(button)))


def play_to_a_win(w):
    numbers = start(w, 1)
    seen = []
    won = lambda: "bingo" in w.outcomes()  # noqa: E731
    while not won():
        fresh = wait_for(f"call {len(seen) + 1} in the list", lambda: read_new_calls(w, seen), 20)
        for words in fresh:
            for card, sub, row, col, cell in numbers.get(words.split()[1], []):
                if won():
                    break
                press(cell)
                say("mark", card, sub, row, col, cell.get_description())
    wait_for("the best time to show after the win", lambda: showing(w.row("Best:")), 10)
    read_new_calls(w, seen)
    report_end(w)
    for card, sub, row, col, cell in w.cells():
        if cell.get_description() == "not marked":
            press(cell)
            pump()
            say("locked", card, sub, row, col, states(cell), cell.get_description())
            break


def new_game(w):
    press(w.buttons["New game"])
    wait_for("Start to show after New game", lambda: showing(w.buttons["Start"]), 10)
    pump()
    say("row", w.row("Time:").get_name(), int(showing(w.row("Time:"))))
    say("calls", len(w.calls_on_show()))
    for card in range(1, 5):
        say("plain", card, " ".join(c.get_name() for k, _, _, _, c in w.cells() if k == card))


def play_a_wrong_mark(w):
    numbers = start(w, 2)
    seen = []
    wait_for("the first call in the list", lambda: read_new_calls(w, seen), 20)
    uncalled = next(n for n in numbers if f"{n}" not in [s.split()[1] for s in seen])
    card, sub, row, col, cell = next(c for c in numbers[uncalled] if c[0] == 2)
    press(cell)
    say("mark", card, sub, row, col, cell.get_description())
    wait_for("card 2 to read disqualified", lambda: w.outcomes()[1] == "disqualified", 10)
    read_new_calls(w, seen)
    report_end(w)


def main():
    w = Window(find_window())
    play_to_a_win(w)
    new_game(w)
    play_a_wrong_mark(w)
    pump()


if __name__ == "__main__":
    main()
