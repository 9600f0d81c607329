"""The hand-over to the quiz window, many times over, with the accessibility bridge on.

Starts the program again and again; each time registers a participant by keys, waits until
the quiz window is active, and checks that the keyboard focus is on the tab row and that a
Space there writes nothing. A window manager's activation of the quiz window just after the
first tick has hidden it once moved the focus on to the next control, so that the first Space
finished the test or answered a question nobody chose.

Run with Debian's own Python (its pyatspi), inside a D-Bus session with the accessibility bus
up, with DISPLAY set. Arguments: the program, a scratch folder for drive C, the number of
hand-overs.
"""
import os
import subprocess
import sys
import time

import pyatspi

from tree import children, walk

PROGRAM, DRIVE, ROUNDS = sys.argv[1], sys.argv[2], int(sys.argv[3])
LOG = os.path.join(DRIVE, "result.log")
BOUND = 30.0  # seconds for any one thing to happen; the machine may be loaded
SETTLE = 0.3  # seconds in which a stray focus change or a write would have shown
HEAD = b"\r\nPetrov Ivan "


class Failure(Exception):
    pass


def wait_until(what, predicate):
    end = time.monotonic() + BOUND
    while time.monotonic() < end:
        try:
            result = predicate()
        except Exception:  # an object that went away while it was read
            result = None
        if result:
            return result
        time.sleep(0.02)
    raise Failure("timed out waiting until " + what)


def application(pid):
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app.get_process_id() == pid:
            return app
    return None


def window(app, name):
    for top in children(app):
        if top.name == name:
            return top
    return None


def has(acc, state):
    return acc.getState().contains(state)


# The controls that can hold the keys in the quiz window (a page and its tab report the tab
# row's focus too).
CONTROLS = ("page tab list", "radio button", "push button", "menu bar", "menu item")


def focused(window):
    return [f"{acc.getRoleName()} {acc.name!r}" for acc in walk(window)
            if acc.getRoleName() in CONTROLS and has(acc, pyatspi.STATE_FOCUSED)]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def log_bytes():
    with open(LOG, "rb") as log:
        return log.read()


def hand_over(number):
    if os.path.exists(LOG):
        os.remove(LOG)
    env = dict(os.environ, ULMARIKA_DRIVE_C=DRIVE, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        app = wait_until("the program is on the bus", lambda: application(program.pid))
        entry = wait_until("the entry window is active",
                           lambda: (lambda w: w if w and has(w, pyatspi.STATE_ACTIVE) else None)(
                               window(app, "Введите данные")))
        wait_until("the first tick hides the quiz window",
                   lambda: not has(window(app, "Ульмарика"), pyatspi.STATE_SHOWING))
        button = next(acc for acc in walk(entry) if acc.getRoleName() == "push button")
        wait_until("the entry window's button has the focus",
                   lambda: has(button, pyatspi.STATE_FOCUSED))

        xdotool("key", "Tab")
        xdotool("type", "--delay", "10", "Petrov")
        xdotool("key", "Tab")
        xdotool("type", "--delay", "10", "Ivan")
        xdotool("key", "Tab", "Return")
        # Shown again, the window is a new object for a reader: it is looked up afresh.
        quiz = wait_until("the quiz window is active",
                          lambda: (lambda w: w if has(w, pyatspi.STATE_ACTIVE) else None)(
                              window(app, "Ульмарика")))
        wait_until("a control of the quiz window has the focus", lambda: focused(quiz))
        time.sleep(SETTLE)
        if focused(quiz) != ["page tab list 'Вопрос 1'"]:
            raise Failure(f"hand-over {number}: the focus is on {focused(quiz)}, "
                          "not on the tab row")

        xdotool("key", "space")
        time.sleep(SETTLE)
        if log_bytes() != HEAD:
            raise Failure(f"hand-over {number}: a Space on the tab row wrote: {log_bytes()!r}")
    finally:
        program.kill()
        program.wait()


def main():
    started = time.monotonic()
    try:
        for number in range(1, ROUNDS + 1):
            hand_over(number)
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print(f"{ROUNDS} hand-overs, the focus on the tab row each time "
          f"({time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
