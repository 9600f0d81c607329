"""A screen reader's view of one run, read through the accessibility bus.

Reads the program's tree of accessible objects and listens for the events a screen reader
acts on, while xdotool does what a participant does: register, answer one question right and
one wrong, finish, meet an error box, and open the Help menu's two windows. Prints what a reader says at each step; exits
non-zero at the first thing a reader would miss or be told wrongly.

Run with Debian's own Python (its pyatspi), inside a D-Bus session with the accessibility bus
up, with DISPLAY set. Arguments: the log's path, a file to make once it listens.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi

from tree import children, walk
from gi.repository import GLib

LOG = sys.argv[1]
LISTENING = sys.argv[2]  # made once the listeners are in place
BOUND = 20.0  # seconds for any one thing to happen; the machine may be loaded

QUIZ = "Ульмарика"
ENTRY = "Введите данные"
COUNT = "Количество верных ответов:"
INSTRUCTIONS = ("Будьте внимательны при выборе варианта ответа! Повторный выбор ответа на "
                "вопрос недоступен!")
# Latin texts that belong to the test itself: the answers of question 9, the About window's
# button and the instructions' caption as laid out, and the program's title.
LATIN_KEPT = ("PVP", "NPC", "ZPC", "OK", "Information", "ulmarika")
# Roles a reader stops on and speaks by name; containers (fillers, panes) it passes through.
STOPS = {"push button", "radio button", "page tab", "text", "image", "menu item",
         "dialog", "frame", "check box", "notification", "alert"}


class Failure(Exception):
    pass


events = []  # (kind, role, name, detail, data, accessible)


def describe(acc):
    try:
        return acc.getRoleName(), acc.name
    except Exception:
        return "?", "?"


def on_event(event):
    role, name = describe(event.source)
    data = event.any_data if isinstance(event.any_data, str) else None
    if event.type == "window:activate":
        try:
            data = event.source.description  # a message box's message, while it is up
        except Exception:
            data = None
    if role == "panel" and event.type == "object:state-changed:showing":
        try:
            data = event.source.parent.name  # the page the group stands on
        except Exception:
            data = None
    events.append((event.type, role, name, event.detail1, data, event.source))


def wait_until(what, predicate):
    context = GLib.MainContext.default()
    end = time.monotonic() + BOUND
    while time.monotonic() < end:
        result = predicate()
        if result:
            return result
        if not context.iteration(False):
            time.sleep(0.02)
    raise Failure("timed out waiting until " + what)


def since(mark, kind=None, role=None, name=None, detail=None, until=None):
    return [e for e in events[mark:until]
            if (kind is None or e[0].startswith(kind)) and (role is None or e[1] == role)
            and (name is None or e[2] == name) and (detail is None or e[3] == detail)]


def expect_event(mark, what, **match):
    return wait_until(what, lambda: since(mark, **match))[0]


def application():
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app.name == "ulmarika":
            return app
    return None


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def top_level(app, role, name):
    for window in children(app):
        if window.name == name:
            if window.getRoleName() != role:
                raise Failure(f"the window {name!r} is a {window.getRoleName()!r}, not a {role!r}")
            return window
    return None


def find(root, role, name=None):
    for acc in walk(root):
        if acc.getRoleName() == role and (name is None or acc.name == name):
            return acc
    raise Failure(f"no {role} named {name!r}")


def extents(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def click(acc, left=None):
    x, y, width, height = wait_until(f"{acc.name!r} is on the screen",
                                     lambda: showing(acc) and extents(acc)[2] > 0 and extents(acc))
    # A radio button is clicked on its mark, at the left; anything else in its middle.
    px = x + (left if left is not None else width // 2)
    xdotool("mousemove", str(px), str(y + height // 2), "click", "1")


steps = []  # (step, the index of its first event)


def step(name):
    steps.append((name, len(events)))
    return len(events)


def group_of(acc):
    """The named group around an answer, which a reader says before the answer itself."""
    try:
        parent = acc.parent
        if parent is not None and parent.getRoleName() == "panel" and parent.name:
            return parent.name
    except Exception:
        pass
    return None


def heard(event, around):
    """What a reader says for an event, or None for one it passes over. A group that goes
    while its page stays (no page going among the events around it) is a withdrawn question."""
    kind, role, name, detail, data, acc = event
    if kind.startswith("focus"):
        if not name.strip():
            raise Failure(f"the focus rests on a {role} with no name")
        group = group_of(acc)
        return f"{group + ', ' if group else ''}{name}, {role}"
    if kind == "window:activate":
        return f"{name}, {role}{', ' + data if data else ''}"
    if kind == "object:state-changed:showing" and role == "notification" and detail == 1:
        return name
    if kind == "object:state-changed:showing" and role == "panel" and detail == 0:
        if not any(e[0] == kind and e[1] == "filler" and e[2] == data and e[3] == 0
                   for e in around):
            return f"({name}: withdrawn)"
    if kind == "object:property-change:accessible-description" and role == "image":
        return f"({name}: {data if data is not None else acc.description})"
    return None


def narrate():
    bounds = [mark for _, mark in steps[1:]] + [len(events)]
    for (name, mark), end in zip(steps, bounds):
        for event in events[mark:end]:
            line = heard(event, events[mark:end])
            if line:
                print(f"{name}: {line}", flush=True)


def check_names(window, kept=()):
    """Nothing in sight where a reader stops is nameless, and nothing is named in English."""
    for acc in walk(window):
        role = acc.getRoleName()
        if not showing(acc) and role not in ("frame", "dialog"):
            continue
        name = acc.name
        if role in STOPS and not name.strip():
            raise Failure(f"a {role} with no name in {window.name!r}")
        latin = re.findall(r"[A-Za-z][A-Za-z-]+", name)
        if latin and not re.search("[А-Яа-яЁё]", name) and name not in LATIN_KEPT + kept:
            raise Failure(f"an English name in {window.name!r}: {role} {name!r}")


def run():
    step("start")
    app = wait_until("the program is on the bus", application)

    # Start: the entry window comes up in front of the quiz window, the focus on its button.
    # Its first events may go out before the program's bridge has learnt who listens, so the
    # start is read from the tree.
    entry = wait_until("the entry window is in the tree", lambda: top_level(app, "dialog", ENTRY))
    quiz = top_level(app, "frame", QUIZ)
    if quiz is None:
        raise Failure("the quiz window is not in the tree as a frame")
    wait_until("the entry window is active",
               lambda: entry.getState().contains(pyatspi.STATE_ACTIVE))
    wait_until("the entry window's button has the focus",
               lambda: find(entry, "push button", "ОК").getState().contains(pyatspi.STATE_FOCUSED))
    for label in ("Введите фамилию:", "Введите имя:"):
        find(entry, "text", label)
    check_names(entry)

    # OK with the boxes empty: the warning that appears is announced.
    mark = step("empty boxes")
    xdotool("key", "Return")
    warned = expect_event(mark, "the warning is announced", kind="object:state-changed:showing",
                          role="notification", detail=1)
    if warned[2] != "Введите верные данные":
        raise Failure(f"announced {warned[2]!r}")

    # Registration, by keyboard as a participant without a mouse does it.
    mark = step("registration")
    for box, text in (("Введите фамилию:", "Ivanov"), ("Введите имя:", "Ivan")):
        xdotool("key", "Tab")
        expect_event(mark, f"the box {box!r} takes the focus", kind="focus", role="text", name=box)
        xdotool("type", "--delay", "20", text)
    xdotool("key", "Tab", "Return")
    # Shown again, the window is a new object, so that a reader reads it afresh; the one it
    # read while the window was hidden is gone.
    quiz = expect_event(mark, "the quiz window is activated", kind="window:activate",
                        name=QUIZ)[5]
    if quiz != top_level(app, "frame", QUIZ):
        raise Failure("the activated quiz window is not the application's")
    wait_until("the quiz window shows", lambda: showing(quiz))

    # The quiz window: each answer group is named by the question above it; the picture is an
    # image and tells which tiles still cover it; the tiles are not in the reader's way.
    groups = [acc for acc in walk(quiz) if acc.getRoleName() == "panel"]
    if len(groups) != 10:
        raise Failure(f"{len(groups)} answer groups, expected 10")
    for group in groups:
        labels = [acc.name for acc in children(group.parent) if acc.getRoleName() == "label"]
        if not group.name or labels != [group.name]:
            raise Failure(f"an answer group is named {group.name!r} beside the question {labels}")
        if [acc.getRoleName() for acc in children(group)] != ["radio button"] * 3:
            raise Failure(f"the group {group.name!r} does not hold three answers")
    picture = find(quiz, "image")
    if not picture.name or picture.description != \
            "Закрытые плитки: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10":
        raise Failure(f"the picture reads {picture.name!r} / {picture.description!r}")
    px, py, pw, ph = extents(picture)
    for other in children(picture.parent):
        if other == picture or not showing(other):
            continue
        x, y, w, h = extents(other)
        if x < px + pw and px < x + w and y < py + ph and py < y + h:
            raise Failure(f"a {other.getRoleName()} {other.name!r} lies over the picture")
    check_names(quiz)
    question1, question3 = groups[0], groups[2]

    # A right answer: the focus lands on it inside its named group; the picture's description
    # loses the tile.
    mark = step("right answer")
    right = question1.getChildAtIndex(0)
    click(right, left=10)
    focus = expect_event(mark, "the right answer takes the focus", kind="focus",
                         role="radio button", name=right.name)
    if group_of(focus[5]) != question1.name:
        raise Failure("the answer's group does not tell its question")
    expect_event(mark, "the picture loses tile 1", kind="object:property-change:accessible-"
                 "description", role="image")
    wait_until("the picture tells tile 1 is gone",
               lambda: picture.description ==
               "Открытые плитки: 1. Закрытые плитки: 2, 3, 4, 5, 6, 7, 8, 9, 10")

    # A wrong answer on page 3: its group goes, and the bus hears it.
    mark = step("page 3")
    click(find(quiz, "page tab", "Вопрос 3"))
    expect_event(mark, "page 3 shows", kind="object:state-changed:showing", role="panel",
                 name=question3.name, detail=1)
    # A reader that met the page hidden learns that it is visible now, and so is its group.
    expect_event(mark, "page 3 tells it is visible", kind="object:state-changed:visible",
                 role="filler", name="Вопрос 3", detail=1)
    expect_event(mark, "question 3 tells it is visible", kind="object:state-changed:visible",
                 role="panel", name=question3.name, detail=1)
    mark = step("wrong answer")
    wrong = question3.getChildAtIndex(0)
    click(wrong, left=10)
    expect_event(mark, "the wrong answer takes the focus", kind="focus", role="radio button",
                 name=wrong.name)
    expect_event(mark, "question 3 is withdrawn", kind="object:state-changed:showing",
                 role="panel", name=question3.name, detail=0)

    # The finish: the count is announced, once.
    def finish(name):
        mark = step(name)
        click(find(quiz, "push button", "Закончить тест"))
        announced = expect_event(mark, "the count is announced", kind="object:state-changed:"
                                 "showing", role="notification", detail=1)
        if announced[2] != f"{COUNT} 1":
            raise Failure(f"announced {announced[2]!r}")
        return mark

    first = finish("finish")
    expect_event(first, "the count label shows 1", kind="object:property-change:accessible-name",
                 name="1")

    # An error box: a folder where the log was. Its caption and its message reach the reader.
    os.remove(LOG)
    os.mkdir(LOG)
    mark = finish("finish again, into an error")
    # The second finish's events come after the first one's on the same connection: what lies
    # between the two marks is all the first finish sent.
    once = {
        "announcement": since(first, "object:state-changed:showing", "notification", detail=1,
                              until=mark),
        "count label's name change": since(first, "object:property-change:accessible-name",
                                           name="1", until=mark),
    }
    for what, seen in once.items():
        if len(seen) != 1:
            raise Failure(f"the {what} reached the bus {len(seen)} times at one finish")
    box = expect_event(mark, "the error box is activated", kind="window:activate",
                       name="ulmarika")[5]
    if box.getRoleName() != "dialog":
        raise Failure(f"the error box is a {box.getRoleName()!r}, not a dialog")
    # The message is read once, from the label that shows it, not told again as a description.
    labels = [acc.name for acc in walk(box) if acc.getRoleName() == "label" and acc.name]
    if len(labels) != 1 or box.description == labels[0]:
        raise Failure(f"the error box shows {labels}, describes itself as {box.description!r}")
    message = labels[0]
    expect_event(mark, "the box's button takes the focus", kind="focus", role="push button",
                 name="OK")
    # The error messages are the platform's own, as the log's failures are reported.
    check_names(box, kept=(message,))
    mark = step("error box closed")
    xdotool("key", "Return")
    expect_event(mark, "the quiz window is active again", kind="window:activate", name=QUIZ)
    expect_event(mark, "the focus is back", kind="focus")

    # The Help menu's two windows, by the mouse as a sighted helper would open them.
    for command, caption, text in (("О программе", "О программе", None),
                                   ("Инструкция", "Information", INSTRUCTIONS)):
        mark = step(command)
        click(find(quiz, "menu item", "Справка"))
        click(find(quiz, "menu item", command))
        window = expect_event(mark, f"{caption!r} is activated", kind="window:activate",
                              name=caption)[5]
        if window.getRoleName() != "dialog":
            raise Failure(f"{caption!r} is a {window.getRoleName()!r}, not a dialog")
        shown = [acc.name for acc in walk(window) if acc.getRoleName() == "label"]
        if text is not None and (text not in shown or window.description == text):
            raise Failure(f"{caption!r} shows {shown}, describes itself as "
                          f"{window.description!r}")
        check_names(window)
        expect_event(mark, f"the button of {caption!r} takes the focus", kind="focus",
                     role="push button", name="OK")
        mark = step(f"{command} closed")
        xdotool("key", "Return")
        expect_event(mark, "the quiz window is active again", kind="window:activate", name=QUIZ)


def main():
    pyatspi.Registry.registerEventListener(
        on_event, "focus:", "window:activate", "object:state-changed:showing",
        "object:state-changed:visible", "object:state-changed:focused", "object:property-change:accessible-name",
        "object:property-change:accessible-description")
    open(LISTENING, "w").close()
    try:
        run()
        narrate()
    except Failure as failure:
        try:
            narrate()  # what a reader heard up to the failure
        except Failure:
            pass
        print(f"FAIL: {failure}", file=sys.stderr)
        for event in events[-40:]:
            print(f"  event {event[0]} {event[1]} {event[2]!r} {event[3]} {event[4]!r}",
                  file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
