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
PAGE_NAME = "キャラクター紹介\u3000%d／4ページ"
TIMEOUT_S = 20
POLL_S = 0.1


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def ok(what):
    print("ok: " + what, flush=True)


# Names of the objects that took the focus ("object:state-changed:focused"), in order.
focused = []


def on_focus(event):
    if event.detail1 and event.source is not None:
        focused.append(event.source.name)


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


def enabled(acc):
    return acc.getState().contains(pyatspi.STATE_ENABLED)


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
    if len(page) != 1 or page[0].name != PAGE_NAME % 1:
        fail("page 1 is %s" % [(p.name, p.getRoleName()) for p in page])
    ok("the viewer shows the image '%s'" % page[0].name)
    back = child(viewer, "戻る", pyatspi.ROLE_PUSH_BUTTON)
    if not back or enabled(back):
        fail("戻る is not there greyed on page 1")
    ok("戻る shows greyed on page 1")

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    press(child(viewer, "次へ", pyatspi.ROLE_PUSH_BUTTON))
    page2 = wait_for("page 2", lambda: [
        c for c in viewer
        if c.getRole() == pyatspi.ROLE_IMAGE and c.name == PAGE_NAME % 2])[0]
    if page2.description != words(art, "character_2.txt"):
        fail("page 2's description is %r" % page2.description)
    ok("pressing 次へ turned to '%s', described as: %s" %
       (page2.name, page2.description.replace("\n", " / ")))
    wait_for("the new page to take the focus", lambda: PAGE_NAME % 2 in focused)
    ok("the new page took the focus: %s" % focused[-1])
    wait_for("戻る to be enabled", lambda: enabled(back))
    ok("戻る is enabled on page 2")

    press(child(viewer, "終了", pyatspi.ROLE_PUSH_BUTTON))
    yes = wait_for("the question's はい", lambda: next((
        b for w in app if w is not None and showing(w)
        for b in pyatspi.findAllDescendants(w, lambda a: a.name == "はい")), None))
    ok("終了 asks the question; its はい button is found")
    press(yes)


main()
