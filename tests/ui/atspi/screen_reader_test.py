#!/usr/bin/python3
"""The window as a screen reader meets it, on the real accessibility bus (AT-SPI).

Run by run_on_the_accessibility_bus.sh inside a display and a D-Bus session of its own:
  screen_reader_test.py PROGRAM
Starts PROGRAM with a log, switches accessibility on as a screen reader does, then checks
that every control is named, that the two boxes are told apart, that the source box says it
is the source file and gives the whole path, that Change pressed by its accessible action
rewrites the log, and that the message box is announced with its words. Exit code 0 when all
of that holds."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

FAILURES = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        FAILURES.append(what)


def wait_for(find, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    sys.exit("gave up waiting for " + what)


def no_box_is_left(app):
    """A look for a message box that takes one whose object is going away while it is looked at
    as one not there any more, rather than as a failure."""
    def look():
        try:
            return not any(a.getRoleName() in ("alert", "dialog") for a in walk(app))
        except GLib.GError:
            return False
    return look


def walk(accessible):
    yield accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid and app.childCount > 0:
            return app
    return None


def start_on_the_bus(command, folder, env):
    """Starts the program and waits for it on the bus. Under a full machine's load the display
    has been seen to turn away a program's first connection, so a program that ends at once
    is started again, twice at most; one that fails by itself fails each time."""
    for attempt in range(3):
        child = subprocess.Popen(command, cwd=folder, env=env)
        app = wait_for(lambda: application(child.pid) or child.poll() is not None,
                       "the program on the bus")
        if app is not True:
            return child, app
        print("the program ended at once with code %d (start %d of 3)"
              % (child.returncode, attempt + 1))
    sys.exit("the program did not stay up")


def press(accessible):
    actions = accessible.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    actions.doAction(names.index("Press") if "Press" in names else 0)


def main():
    program = os.path.abspath(sys.argv[1])
    # A screen reader switches accessibility on for the whole session this way.
    subprocess.check_call(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
         "variant:boolean:true"], stdout=subprocess.DEVNULL)
    folder = tempfile.mkdtemp(prefix="quillbeck-atspi-")
    logs = os.path.join(folder, "Contest Logs")
    os.mkdir(logs)
    log = os.path.join(logs, "weekend.cbr")
    with open(log, "wb") as out:
        out.write(b"START-OF-LOG: 3.0\r\n"
                  b"QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002\r\n"
                  b"END-OF-LOG:\r\n")
    env = dict(os.environ)
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    child, app = start_on_the_bus([program, log], folder, env)
    try:
        window = wait_for(lambda: next((a for a in walk(app) if a.getRoleName() == "push button"
                                        and a.name == "Change"), None), "the Change button")
        controls = [a for a in walk(app)
                    if a.getRoleName() in ("label", "text", "push button", "radio button",
                                           "panel")]
        check(len(controls) == 10, "ten controls on the bus (%d)" % len(controls))
        for control in controls:
            check(control.name != "", "%s has a name (%r)" % (control.getRoleName(), control.name))
        boxes = [a for a in controls if a.getRoleName() == "text"]
        check(len(boxes) == 2, "two text boxes")
        if len(boxes) == 2:
            check(boxes[0].name != boxes[1].name,
                  "the boxes are told apart (%r, %r)" % (boxes[0].name, boxes[1].name))
        source = next((b for b in boxes if "Source file" in b.name), None)
        check(source is not None, "a box is named as the source file")
        if source is not None:
            check(source.description == log,
                  "the source box gives the whole path (%r)" % source.description)
            labelled = [r for r in source.getRelationSet()
                        if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
            check(len(labelled) == 1 and labelled[0].getTarget(0).name == "Source file",
                  "the source box is labelled by \"Source file\"")

        press(window)
        box = wait_for(lambda: next(
            (a for a in walk(app) if a.getRoleName() in ("alert", "dialog")), None),
            "the message box")
        words = [a.name for a in walk(box) if a.getRoleName() == "label"] + [box.name]
        check("All sent control groups changed!" in words,
              "the message box is announced with its words (%r)" % words)
        with open(log, "rb") as rewritten:
            content = rewritten.read()
        check(b"SOAPBOX: Sent control group change by Quillbeck " in content
              and b"N0CALL 599    1 N1CALL" in content, "Change rewrote the log")
        check(not os.path.exists(os.path.join(logs, "temp.txt")), "no temp.txt is left")
        ok = next((a for a in walk(box) if a.getRoleName() == "push button"), None)
        check(ok is not None, "the message box has a button")
        if ok is not None:
            press(ok)
        exit_button = next(a for a in walk(app) if a.getRoleName() == "push button"
                           and a.name == "Exit")
        wait_for(no_box_is_left(app), "the message box to close")
        press(exit_button)
        check(child.wait(timeout=20) == 0, "Exit ends the program with code 0")
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
        shutil.rmtree(folder, ignore_errors=True)
    if FAILURES:
        sys.exit("%d checks failed" % len(FAILURES))


if __name__ == "__main__":
    main()
