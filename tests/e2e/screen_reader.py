"""Works the program through AT-SPI alone, as a screen reader would.

Usage: screen_reader.py ARTWORK_DIR.  The program runs on the same session
bus.  Prints one "ok:" line per check; exits 1 on the first failure.
"""
import os
import sys
import time

import pyatspi
from gi.repository import GLib

APP_NAME = "quilox"
TIMEOUT_S = 20
POLL_S = 0.1


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def ok(what):
    print("ok: " + what, flush=True)


# Names announced through "object:property-change:accessible-name", in order.
announced = []


def on_name_change(event):
    announced.append(event.source.name if event.source is not None else None)


def wait_for(what, find):
    limit = time.monotonic() + TIMEOUT_S
    while time.monotonic() < limit:
        while GLib.MainContext.default().iteration(False):
            pass
        try:
            found = find()
        except Exception:  # the tree changes under us while a window goes
            found = None
        if found:
            return found
        time.sleep(POLL_S)
    fail("timed out waiting for " + what)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APP_NAME:
            return app
    return None


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def showing_window(app):
    windows = [w for w in app if w is not None and showing(w)]
    return windows[0] if len(windows) == 1 else None


def child(window, name, role):
    for c in window:
        if c is not None and c.name == name and c.getRole() == role and showing(c):
            return c
    return None


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("%s has no Press action but %s" % (button.name, names))
    action.doAction(names.index("Press"))


def words(art, name):
    with open(os.path.join(art, name), encoding="utf-8") as f:
        return f.read()


def main():
    art = sys.argv[1]
    app = wait_for("the program on the accessibility bus", application)
    ok("the program is on the accessibility bus")
    menu = wait_for("the menu", lambda: (lambda w: w if w and child(
        w, "キャラクター紹介", pyatspi.ROLE_PUSH_BUTTON) else None)(showing_window(app)))
    names = sorted(c.name for c in menu if c.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    if names != sorted(["キャラクター紹介", "システム解説", "終了"]):
        fail("the menu's buttons are %s" % names)
    ok("the menu shows its three buttons: %s" % ", ".join(names))
    press(child(menu, "キャラクター紹介", pyatspi.ROLE_PUSH_BUTTON))

    viewer = wait_for("the viewer", lambda: (lambda w: w if w and child(
        w, "次へ", pyatspi.ROLE_PUSH_BUTTON) else None)(showing_window(app)))
    page = [c for c in viewer if c.getRole() == pyatspi.ROLE_IMAGE]
    if len(page) != 1 or page[0].name != "キャラクター紹介, page 1 of 4":
        fail("page 1 is %s" % [(p.name, p.getRoleName()) for p in page])
    ok("the viewer shows the image '%s'" % page[0].name)
    back = [c for c in viewer if c.name == "戻る"]
    if back and showing(back[0]):
        fail("戻る shows on page 1")

    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
    press(child(viewer, "次へ", pyatspi.ROLE_PUSH_BUTTON))
    page2 = wait_for("page 2", lambda: [
        c for c in viewer
        if c.getRole() == pyatspi.ROLE_IMAGE and c.name == "キャラクター紹介, page 2 of 4"])[0]
    if page2.description != words(art, "character_2.txt"):
        fail("page 2's description is %r" % page2.description)
    ok("pressing 次へ turned to '%s', described as: %s" %
       (page2.name, page2.description.replace("\n", " / ")))
    wait_for("the new page's name announced",
             lambda: "キャラクター紹介, page 2 of 4" in announced)
    ok("the page turn announced the name '%s'" % announced[-1])
    wait_for("戻る to show", lambda: child(viewer, "戻る", pyatspi.ROLE_PUSH_BUTTON))
    ok("戻る shows on page 2")

    press(child(viewer, "終了", pyatspi.ROLE_PUSH_BUTTON))
    yes = wait_for("the question's はい", lambda: next((
        b for w in app if w is not None and showing(w)
        for b in pyatspi.findAllDescendants(w, lambda a: a.name == "はい")), None))
    ok("終了 asks the question; its はい button is found")
    press(yes)


main()
