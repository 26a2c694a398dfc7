"""A seeded monkey on the desktop: the real program under openbox on Xvfb,
worked at once by input through the X server (XTest), by the window manager's
own requests (EWMH client messages) and by a screen reader's calls (AT-SPI)
that keep the objects of windows long gone.

Usage: desktop_monkey.py PROGRAM SHOTS_DIR SEED STEPS [ONLY]

Every step draws its choices from a generator of its own, seeded by the seed
and the step's number, so a step does the same whatever came before it; ONLY
(step numbers, comma separated) runs just those steps, to cut a failing run
down to the steps that matter. After each step the program must settle
(bounded), stay alive, show one screen's window besides the question or the
key list, give that window a client area that fits its state (centred, unless
the window manager was asked to move it), and print nothing. A question is
answered at random (はい now and then: the program must then end with status
0, and starts again). At the end Escape, Escape, the question and はい end it
with status 0. QUILOX_DESKTOP_MONKEY_KNOWN names faults already reported
(KNOWN_FAULTS) that the run looks past.
"""
import os
import random
import re
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib
from Xlib import X, XK, Xatom, display, error
from Xlib.ext import xtest
from Xlib.protocol import event

CAPTION = "今月のＱＵＩＬＯＸ１"
KEY_LIST_TITLE = "キー一覧"
YES, NO = "はい", "いいえ"
LAYOUT_W, LAYOUT_H = 600, 420
ZOOM_PERCENT = (100, 150, 200, 250, 300)
# Picture buttons of the menu and of a page, as x, y, w, h of the 600 × 420
# layout (resources/screen_definitions.h: MenuButtons, ViewerButtons).
BUTTONS = {
    "キャラクター紹介": (343, 47, 200, 50),
    "システム解説": (343, 107, 200, 50),
    "終了": (531, 391, 60, 20),
    "メニュー": (11, 391, 60, 20),
    "戻る": (236, 391, 61, 20),
    "次へ": (306, 391, 60, 20),
}
# QMessageBox puts はい left of いいえ at the right of its button row; their
# centres from the box's right and bottom edges (as tests/e2e/xsession.sh).
QUESTION_BUTTON_FROM_RIGHT = {YES: 138, NO: 53}
QUESTION_BUTTON_FROM_BOTTOM = 24
# A Qt warning, or a sanitizer's report, on the program's stderr.
WARNING = re.compile(
    r"^(Q[A-Za-z]+(::~?\w+)*\s*[:(]|qt\.[\w.]+:|Qt:|QXcb|This plugin|.*(Sanitizer|runtime error))")

# The program centres a window's frame to the pixel, rounding halves.
CENTRING_TOLERANCE_2PX = 2
# Faults found and reported, not yet fixed, that a run may be told to look
# past (QUILOX_DESKTOP_MONKEY_KNOWN, comma separated); each is matched
# narrowly, so that every other fault still fails the run.
KNOWN_FAULTS = {
    # Rows of a key list whose window has gone answer the screen reader as
    # invalid objects, and Qt warns at each call.
    "stale-key-list-rows": re.compile(r"^qt\.accessibility\.atspi: WARNING Qt AtSpiAdaptor: "
                                      r"Accessible invalid: "),
    # After the window manager's full-screen request and its undoing, openbox
    # frames the window with the 5 px bottom handle of a resizable window (or
    # the other way round, undone while minimised), and the window stays
    # where it was centred for the frame it had: 2 px off.
    "frame-bottom-after-full-screen": None,
}
# The bottom edges of openbox's frame: without and with the handle.
FRAME_BOTTOMS = (1, 5)
SETTLE_LIMIT_S = 8
SETTLE_POLL_S = 0.1
QUIET_POLLS = 3
CHECK_LIMIT_S = 10
START_LIMIT_S = 30
EXIT_LIMIT_S = 20
ATSPI_TIMEOUT_MS = 10000
POOL_MAX = 400


class Fault(Exception):
    pass


def summary(lines, most=8):
    """Each line once, with how often it came, the first few of them."""
    counts = {}
    for line in lines:
        counts[line] = counts.get(line, 0) + 1
    shown = ["%s%s" % (line, " (%d times)" % n if n > 1 else "") for line, n in counts.items()]
    more = len(shown) - most
    return "\n  ".join([""] + shown[:most] + (["... %d lines more" % more] if more > 0 else []))


def kind_of(what):
    """The kind of a journal line, for the counts at the end."""
    if what.startswith("window manager: "):
        return what.split(" ")[2]
    if what.startswith("storm: "):
        return "storm"
    if what.startswith("screen reader"):
        return "reader press" if ", pressed " in what else "reader"
    if what.startswith("question answered"):
        return "answer " + what.split(" ")[2]
    if " held " in what:
        return "held key"
    return what.split(" ")[0].rstrip(":")


def log(what):
    print(what, flush=True)


def wait_for(limit_s, check, poll_s=0.05):
    """check() once it is truthy, else None after limit_s."""
    end = time.monotonic() + limit_s
    while True:
        found = check()
        if found:
            return found
        if time.monotonic() >= end:
            return None
        time.sleep(poll_s)


class Desktop:
    """The X server and the window manager, as python-xlib sees them."""

    def __init__(self):
        self.d = display.Display()
        self.d.set_error_handler(lambda err, request: None)
        self.root = self.d.screen().root
        self.screen_w = self.d.screen().width_in_pixels
        self.screen_h = self.d.screen().height_in_pixels
        self.atoms = {}

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.d.intern_atom(name)
        return self.atoms[name]

    def prop(self, window, name, kind=X.AnyPropertyType):
        try:
            p = window.get_full_property(self.atom(name), kind)
        except error.XError:
            return None
        return p.value if p else None

    def text(self, window, name):
        value = self.prop(window, name)
        if value is None:
            return None
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)

    def atom_names(self, window, name):
        value = self.prop(window, name, Xatom.ATOM)
        names = []
        for a in value if value is not None else []:
            try:
                names.append(self.d.get_atom_name(a))
            except error.XError:
                pass
        return names

    def windows_of(self, pid):
        """The window manager's clients that belong to process pid."""
        found = []
        for wid in self.prop(self.root, "_NET_CLIENT_LIST", Xatom.WINDOW) or []:
            w = self.d.create_resource_object("window", wid)
            pids = self.prop(w, "_NET_WM_PID", Xatom.CARDINAL)
            if pids is not None and len(pids) and pids[0] == pid:
                info = self.describe(w)
                if info:
                    found.append(info)
        return found

    def describe(self, w):
        try:
            geometry = w.get_geometry()
            at = self.root.translate_coords(w, 0, 0)
            attributes = w.get_attributes()
        except error.XError:
            return None
        wm_state = self.prop(w, "WM_STATE")
        types = self.atom_names(w, "_NET_WM_WINDOW_TYPE")
        transient = self.prop(w, "WM_TRANSIENT_FOR", Xatom.WINDOW)
        return {
            "id": w.id,
            "window": w,
            "title": self.text(w, "_NET_WM_NAME") or "",
            "dialog": "_NET_WM_WINDOW_TYPE_DIALOG" in types,
            "iconic": bool(wm_state is not None and len(wm_state) and wm_state[0] == 3),
            "viewable": attributes.map_state == X.IsViewable,
            "state": {n.replace("_NET_WM_STATE_", "") for n in self.atom_names(w, "_NET_WM_STATE")},
            "geometry": (at.x, at.y, geometry.width, geometry.height),
            "frame": tuple(self.prop(w, "_NET_FRAME_EXTENTS", Xatom.CARDINAL) or (0, 0, 0, 0)),
            "transient_for": transient[0] if transient is not None and len(transient) else None,
        }

    def focus(self):
        """The window with the keyboard's focus; 0 for none, 1 for the pointer's root."""
        try:
            focus = self.d.get_input_focus().focus
        except error.XError:
            return 0
        return focus if isinstance(focus, int) else focus.id

    def work_area(self):
        area = self.prop(self.root, "_NET_WORKAREA", Xatom.CARDINAL)
        return tuple(area[:4]) if area is not None and len(area) >= 4 else (0, 0, self.screen_w,
                                                                            self.screen_h)

    # Input through the X server.
    def keycode(self, name):
        """(keycode, needs shift) for a keysym name."""
        sym = XK.string_to_keysym(name)
        for code, index in self.d.keysym_to_keycodes(sym):
            if index in (0, 1):
                return code, index == 1
        raise Fault("no key for " + name)

    def key(self, name, down):
        code, _ = self.keycode(name)
        xtest.fake_input(self.d, X.KeyPress if down else X.KeyRelease, code)
        self.d.sync()

    def button(self, number, down):
        xtest.fake_input(self.d, X.ButtonPress if down else X.ButtonRelease, number)
        self.d.sync()

    def move(self, x, y):
        x = max(0, min(self.screen_w - 1, int(x)))
        y = max(0, min(self.screen_h - 1, int(y)))
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()

    def pointer(self):
        p = self.root.query_pointer()
        return p.root_x, p.root_y

    # The window manager's requests, as a pager or a task bar sends them.
    def client_message(self, w, name, data, to_root=True):
        message = event.ClientMessage(window=w, client_type=self.atom(name),
                                      data=(32, [v & 0xFFFFFFFF for v in (list(data) + [0] * 5)[:5]]))
        target = self.root if to_root else w
        mask = (X.SubstructureRedirectMask | X.SubstructureNotifyMask) if to_root else 0
        target.send_event(message, event_mask=mask)
        self.d.sync()

    def toggle_state(self, w, *names):
        atoms = [self.atom("_NET_WM_STATE_" + n) for n in names] + [0]
        self.client_message(w, "_NET_WM_STATE", [2, atoms[0], atoms[1], 2])

    def iconify(self, w):
        self.client_message(w, "WM_CHANGE_STATE", [3])

    def activate(self, w):
        self.client_message(w, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime, 0])

    def move_resize(self, w, x, y, width, height, flags):
        # Gravity 0 (the window's own), x, y, width and height as flags say,
        # source 2 (a pager).
        self.client_message(w, "_NET_MOVERESIZE_WINDOW",
                            [(flags << 8) | (2 << 12), x, y, width, height])

    def close(self, w):
        self.client_message(w, "_NET_CLOSE_WINDOW", [X.CurrentTime, 2])

    def delete(self, w):
        self.client_message(w, "WM_PROTOCOLS", [self.atom("WM_DELETE_WINDOW"), X.CurrentTime],
                            to_root=False)

    def snapshot(self, pid):
        shown = tuple(sorted((i["id"], i["title"], i["iconic"], i["viewable"],
                              tuple(sorted(i["state"])), i["geometry"])
                             for i in self.windows_of(pid)))
        return shown, self.focus()


def cpu_ticks(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError, ValueError):
        return None


class ScreenReader:
    """A screen reader that never lets go: every object it has met stays in
    its pool and is asked again, long after its window has gone."""

    def __init__(self):
        Atspi.set_timeout(ATSPI_TIMEOUT_MS, ATSPI_TIMEOUT_MS)
        self.pool = []
        # The push buttons among them, pressed more often than the rest.
        self.buttons = []
        self.seen = set()
        self.last_search = ""
        self.calls = 0
        self.errors = 0
        self.presses = 0

    def pump(self):
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def app(self, pid):
        # The desktop's list of applications follows the registry's signals,
        # which come in only through the main loop.
        self.pump()
        try:
            apps = list(pyatspi.Registry.getDesktop(0))
        except Exception:  # noqa: BLE001
            return None
        for app in apps:
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:  # noqa: BLE001 - an application that has ended
                continue
        return None

    def applications(self):
        """The applications on the accessibility bus, by name and process."""
        found = []
        try:
            for app in pyatspi.Registry.getDesktop(0):
                try:
                    found.append("%s (%s)" % (app.name, app.get_process_id()))
                except Exception as e:  # noqa: BLE001
                    found.append("one that fails: %s" % e)
        except Exception as e:  # noqa: BLE001
            found.append("none listed: %s" % e)
        return ", ".join(found) or "none"

    def keep(self, pid, acc):
        try:
            key = (pid, acc.path)
        except Exception:  # noqa: BLE001 - a gone object may fail any call
            return
        if key in self.seen:
            return
        self.seen.add(key)
        self.pool.append(acc)
        try:
            if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                self.buttons.append(acc)
        except Exception:  # noqa: BLE001
            pass

    def gather(self, pid, rng):
        """Adds what the program shows now, to a depth of four."""
        app = self.app(pid)
        if app is None:
            return
        self.keep(pid, app)
        todo = [(app, 0)]
        while todo:
            acc, depth = todo.pop()
            try:
                self.calls += 1
                children = [acc.getChildAtIndex(i) for i in range(min(acc.childCount, 40))]
            except Exception:  # noqa: BLE001
                self.errors += 1
                continue
            for c in children:
                if c is None:
                    continue
                self.keep(pid, c)
                if depth < 4:
                    todo.append((c, depth + 1))
        for kept in (self.pool, self.buttons):
            while len(kept) > POOL_MAX:
                kept.pop(rng.randrange(len(kept)))

    def ask(self, acc, rng):
        """Names, states, children and actions, as a screen reader asks."""
        try:
            Atspi.Accessible.clear_cache(acc)
        except Exception:  # noqa: BLE001
            pass
        questions = [
            lambda: acc.name,
            lambda: acc.description,
            lambda: acc.getRole(),
            lambda: acc.getState().getStates(),
            lambda: acc.childCount,
            lambda: acc.getChildAtIndex(rng.randrange(max(1, acc.childCount))),
            lambda: acc.getIndexInParent(),
            lambda: acc.parent,
            lambda: acc.getAttributes(),
            lambda: acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS),
            lambda: self.actions(acc),
        ]
        for question in rng.sample(questions, rng.randint(3, len(questions))):
            self.calls += 1
            try:
                question()
            except Exception:  # noqa: BLE001 - the object's window is gone
                self.errors += 1

    def actions(self, acc):
        action = acc.queryAction()
        return [(action.getName(i), action.getDescription(i), action.getKeyBinding(i))
                for i in range(action.nActions)]

    def press(self, acc):
        """Its Press action (or its first); what it was, or None."""
        try:
            name = acc.name
            action = acc.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            if not names:
                return None
            index = names.index("Press") if "Press" in names else 0
            self.presses += 1
            action.doAction(index)
            return "%s (%s)" % (name, names[index])
        except Exception:  # noqa: BLE001
            self.errors += 1
            return None

    def find(self, pid, name):
        """The object of that name in a window of the program that shows."""
        app = self.app(pid)
        if app is None:
            self.last_search = "the program is not on the accessibility bus, where there are: " + \
                self.applications()
            return None
        seen = []
        try:
            windows = list(app)
        except Exception as e:  # noqa: BLE001
            self.last_search = "its windows could not be listed: %s" % e
            return None
        for w in windows:
            try:
                states = w.getState()
                seen.append("%s %s%s" % (w.getRoleName(), w.name, "" if states.contains(
                    pyatspi.STATE_SHOWING) else " (not showing)"))
                if not states.contains(pyatspi.STATE_SHOWING):
                    continue
                found = pyatspi.findDescendant(w, lambda a: a is not None and a.name == name)
            except Exception as e:  # noqa: BLE001 - an object went while searched
                seen.append("(%s)" % e)
                continue
            if found is not None:
                return found
        self.last_search = "its windows: " + ", ".join(seen)
        return None


class Monkey:
    def __init__(self, program, shots, seed, steps, only, known):
        self.known = known
        # How often each known fault was looked past.
        self.known_seen = {}
        self.program = program
        self.shots = shots
        self.seed = seed
        self.steps = steps
        self.only = only
        self.x = Desktop()
        self.reader = ScreenReader()
        self.proc = None
        self.stderr_path = os.path.join(shots, "desktop_monkey_seed_%s.log" % seed)
        self.stderr_file = None
        self.stderr_seen = 0
        self.stderr_all = []
        self.helpers = [int(p) for p in os.environ.get("MONKEY_WATCH_PIDS", "").split()]
        self.began = time.monotonic()
        # Windows the window manager was asked to move, and their size then.
        self.moved = {}
        self.counts = {}
        # Whether the step made several actions without waiting between them.
        self.compound = False
        self.journal = []
        self.starts = 0
        self.unsettled = 0
        # The program window's state at the start of each step, and how often.
        self.states_seen = {}

    # The program.
    def start(self):
        # One file for the run, the program's starts one after another.
        if self.stderr_file:
            self.stderr_file.close()
        self.stderr_file = open(self.stderr_path, "ab" if self.starts else "wb")
        self.stderr_seen = os.path.getsize(self.stderr_path)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.proc = subprocess.Popen([self.program], stdout=self.stderr_file,
                                     stderr=subprocess.STDOUT, env=env)
        self.starts += 1
        self.expect_exit = False
        if not wait_for(START_LIMIT_S, lambda: self.screen_window()):
            raise Fault("the program (start %d) showed no window within %d s" %
                        (self.starts, START_LIMIT_S))
        self.settle()
        log("  program started (pid %d)" % self.proc.pid)

    def alive(self):
        return self.proc is not None and self.proc.poll() is None

    def new_output(self):
        self.stderr_file.flush()
        try:
            with open(self.stderr_path, "rb") as f:
                f.seek(self.stderr_seen)
                data = f.read()
        except OSError:
            return []
        # Only whole lines; the rest next time.
        end = data.rfind(b"\n") + 1
        self.stderr_seen += end
        lines = data[:end].decode("utf-8", "replace").splitlines()
        self.stderr_all.extend(lines)
        return lines

    def no_output(self):
        """The program prints nothing; a Qt warning or a sanitizer's report is named so."""
        lines = [line for line in self.new_output() if line.strip() and not self.known_line(line)]
        if lines:
            kind = "a warning" if any(WARNING.match(line) for line in lines) else "output"
            raise Fault("the program wrote %s: %s" % (kind, summary(lines)))

    def known_line(self, line):
        for name in self.known:
            pattern = KNOWN_FAULTS[name]
            if pattern is not None and pattern.search(line):
                self.known_seen[name] = self.known_seen.get(name, 0) + 1
                return True
        return False

    def windows(self):
        return self.x.windows_of(self.proc.pid) if self.alive() else []

    def screen_windows(self, windows=None):
        return [w for w in (windows if windows is not None else self.windows())
                if not w["dialog"]]

    def screen_window(self):
        shown = self.screen_windows()
        return shown[0] if len(shown) == 1 else None

    def question(self, windows=None):
        for w in windows if windows is not None else self.windows():
            if w["dialog"] and w["title"] == CAPTION:
                return w
        return None

    def key_list(self, windows=None):
        for w in windows if windows is not None else self.windows():
            if w["dialog"] and w["title"] == KEY_LIST_TITLE:
                return w
        return None

    # Settling: the program, the X server and the window manager use no
    # processor time and the program's windows stay as they are, for a few
    # polls in a row, within a bound.
    def settle(self):
        self.x.d.sync()
        watched = [self.proc.pid] + self.helpers
        end = time.monotonic() + SETTLE_LIMIT_S
        quiet, last = 0, None
        while time.monotonic() < end:
            self.reader.pump()
            now = ([cpu_ticks(p) for p in watched], self.x.snapshot(self.proc.pid))
            quiet = quiet + 1 if now == last else 0
            if quiet >= QUIET_POLLS or not self.alive():
                return True
            last = now
            time.sleep(SETTLE_POLL_S)
        self.unsettled += 1
        return False

    # What must hold after every step.
    def problems(self):
        if not self.alive():
            return ["the program ended with status %s" % self.proc.returncode]
        problems = []
        windows = self.windows()
        screens = self.screen_windows(windows)
        if len(screens) != 1:
            problems.append("%d screen windows show: %s" % (len(screens), screens))
        dialogs = [w for w in windows if w["dialog"]]
        for title in (CAPTION, KEY_LIST_TITLE):
            same = [d for d in dialogs if d["title"] == title]
            if len(same) > 1:
                problems.append("%d dialogs titled %s show" % (len(same), title))
        for d in dialogs:
            if d["title"] not in (CAPTION, KEY_LIST_TITLE):
                problems.append("a dialog titled %r" % d["title"])
            if len(screens) == 1 and d["transient_for"] != screens[0]["id"]:
                problems.append("the dialog %r is transient for %s, not for the window %s" %
                                (d["title"], d["transient_for"], screens[0]["id"]))
        if len(screens) == 1:
            why = self.size_problem(screens[0])
            if why:
                problems.append(why)
        return problems

    def size_problem(self, w):
        if w["iconic"] or not w["viewable"]:
            return None
        x, y, width, height = w["geometry"]
        if "FULLSCREEN" in w["state"]:
            if (x, y, width, height) != (0, 0, self.x.screen_w, self.x.screen_h):
                return "full screen, the client area is %s, not the whole screen" % (w["geometry"],)
            return None
        if {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} & w["state"]:
            ax, ay, aw, ah = self.x.work_area()
            left, right, top, bottom = w["frame"]
            given = [aw - left - right, ah - top - bottom]
            for i, axis in enumerate(("MAXIMIZED_HORZ", "MAXIMIZED_VERT")):
                if axis not in w["state"]:
                    given[i] = (width, height)[i]
            if (width, height) != tuple(given):
                return "maximised (%s), the client area is %dx%d, not the %dx%d given" % (
                    " ".join(sorted(w["state"])), width, height, given[0], given[1])
            return None
        sizes = [(LAYOUT_W * z // 100, LAYOUT_H * z // 100) for z in ZOOM_PERCENT]
        if (width, height) not in sizes:
            return "normal (%s), the client area is %dx%d, not a zoom step of 600x420" % (
                " ".join(sorted(w["state"])) or "no state", width, height)
        # Centred with its frame, unless the window manager was asked to move
        # it since the program last sized it.
        if self.moved.get(w["id"]) == (width, height):
            return None
        self.moved.pop(w["id"], None)
        left, right, top, bottom = w["frame"]
        off_x = 2 * (x - left) + width + left + right - self.x.screen_w
        off_y = 2 * (y - top) + height + top + bottom - self.x.screen_h
        if abs(off_x) <= CENTRING_TOLERANCE_2PX and abs(off_y) > CENTRING_TOLERANCE_2PX and \
                "frame-bottom-after-full-screen" in self.known and bottom in FRAME_BOTTOMS and any(
                    abs(off_y - bottom + other) <= CENTRING_TOLERANCE_2PX
                    for other in FRAME_BOTTOMS):
            # Only the problem found with the handle frame.
            self.known_seen["frame-bottom-after-full-screen"] = self.known_seen.get(
                "frame-bottom-after-full-screen", 0) + 1
            return None
        if abs(off_x) > CENTRING_TOLERANCE_2PX or abs(off_y) > CENTRING_TOLERANCE_2PX:
            return "normal, the window (%d,%d %dx%d, frame %s) is not centred: its frame's " \
                "centre is %+.1f, %+.1f px from the screen's" % (x, y, width, height, w["frame"],
                                                                off_x / 2, off_y / 2)
        return None

    def moved_by_desktop(self, w):
        if w is not None and not w["dialog"]:
            self.moved[w["id"]] = w["geometry"][2:]

    def check(self, step):
        self.no_output()
        problems = []
        if not wait_for(CHECK_LIMIT_S, lambda: not self.alive() or not self.problems()):
            problems = self.problems()
        elif not self.alive():
            problems = self.problems()
        if problems:
            raise Fault("after step %d: %s" % (step, "; ".join(problems)))

    # Where things are.
    def layout_to_screen(self, w, lx, ly):
        """A point of the 600 × 420 layout on the screen, as the window shows it."""
        x, y, width, height = w["geometry"]
        if "FULLSCREEN" in w["state"]:
            scale = min(width / LAYOUT_W, height / LAYOUT_H)
        else:
            scale = min(width / LAYOUT_W, height / LAYOUT_H)
            steps = [z / 100 for z in ZOOM_PERCENT if LAYOUT_W * z / 100 <= width + 0.5]
            scale = max([s for s in steps if LAYOUT_H * s <= height + 0.5] or [1])
        ox = x + (width - LAYOUT_W * scale) / 2
        oy = y + (height - LAYOUT_H * scale) / 2
        return ox + lx * scale, oy + ly * scale

    def inside(self, w, px, py):
        x, y, width, height = w["geometry"]
        return x <= px < x + width and y <= py < y + height

    def target_point(self, rng, w):
        kind = rng.choices(["on", "edge", "near", "window", "anywhere"], [10, 3, 3, 4, 3])[0]
        if w is None or kind == "anywhere":
            return rng.randrange(self.x.screen_w), rng.randrange(self.x.screen_h), kind
        if kind == "window":
            return (*self.layout_to_screen(w, rng.uniform(-20, LAYOUT_W + 20),
                                           rng.uniform(-40, LAYOUT_H + 20)), kind)
        name = rng.choice(sorted(BUTTONS))
        bx, by, bw, bh = BUTTONS[name]
        if kind == "on":
            lx, ly = rng.uniform(bx + 1, bx + bw - 1), rng.uniform(by + 1, by + bh - 1)
        elif kind == "edge":
            lx = rng.choice([bx, bx + bw - 1, rng.uniform(bx, bx + bw - 1)])
            ly = rng.choice([by, by + bh - 1]) if lx not in (bx, bx + bw - 1) else rng.uniform(
                by, by + bh - 1)
        else:
            lx = rng.choice([bx - rng.randint(1, 4), bx + bw + rng.randint(0, 3)])
            ly = rng.uniform(by - 3, by + bh + 3)
        return (*self.layout_to_screen(w, lx, ly), "%s %s" % (kind, name))

    # The actions; each returns what it did, for the journal.
    def act_pointer(self, rng):
        w = self.screen_window()
        kind = rng.choices(["move", "click", "drag", "wheel", "double"], [4, 10, 5, 3, 2])[0]
        x, y, where = self.target_point(rng, w)
        if kind == "move":
            self.x.move(x, y)
            return "pointer to %d,%d (%s)" % (x, y, where)
        if kind == "wheel":
            notch = rng.choice([4, 5])
            self.x.move(x, y)
            for _ in range(rng.randint(1, 3)):
                self.x.button(notch, True)
                self.x.button(notch, False)
            return "wheel %s at %d,%d (%s)" % ("up" if notch == 4 else "down", x, y, where)
        self.x.move(x, y)
        self.x.button(1, True)
        if kind in ("drag", "double") and (w is None or not self.inside(w, x, y)):
            # On a title bar or a border, the window manager may move the window.
            self.moved_by_desktop(w)
        if kind == "drag":
            tx, ty, to = self.target_point(rng, w)
            moves = rng.randint(2, 8)
            for i in range(1, moves + 1):
                time.sleep(rng.uniform(0.005, 0.04))
                self.x.move(x + (tx - x) * i / moves, y + (ty - y) * i / moves)
            self.x.button(1, False)
            return "drag %d,%d (%s) to %d,%d (%s)" % (x, y, where, tx, ty, to)
        time.sleep(rng.uniform(0, 0.08))
        self.x.button(1, False)
        if kind == "double":
            time.sleep(rng.uniform(0.02, 0.1))
            self.x.button(1, True)
            self.x.button(1, False)
        return "%s at %d,%d (%s)" % (kind, x, y, where)

    KEYS = ["F11", "Escape", "Right", "Left", "Up", "Down", "1", "2", "Home", "End", "Tab",
            "Return", "F1", "space", "Next", "Prior", "BackSpace", "KP_Enter", "question"]
    ZOOM_KEYS = [["Control_L", "plus"], ["Control_L", "equal"], ["Control_L", "minus"],
                 ["Control_L", "0"], ["Control_L", "KP_Add"], ["Control_L", "KP_Subtract"],
                 ["Shift_L", "Tab"]]

    def chord(self, names, down):
        held = []
        for name in names:
            code, shift = self.x.keycode(name)
            if shift and "Shift_L" not in names and "Shift_L" not in held:
                held.append("Shift_L")
            held.append(name)
        for name in held if down else reversed(held):
            self.x.key(name, down)

    def act_key(self, rng):
        kind = rng.choices(["key", "zoom", "ctrl-wheel", "held", "burst"], [12, 4, 2, 3, 2])[0]
        if kind == "key":
            name = rng.choice(self.KEYS)
            self.chord([name], True)
            time.sleep(rng.uniform(0, 0.05))
            self.chord([name], False)
            return "key " + name
        if kind == "zoom":
            names = rng.choice(self.ZOOM_KEYS)
            self.chord(names, True)
            self.chord(names, False)
            return "key " + "+".join(names)
        if kind == "ctrl-wheel":
            w = self.screen_window()
            if w:
                self.x.move(*self.layout_to_screen(w, rng.uniform(0, LAYOUT_W),
                                                   rng.uniform(0, LAYOUT_H)))
            notch = rng.choice([4, 5])
            self.x.key("Control_L", True)
            for _ in range(rng.randint(1, 2)):
                self.x.button(notch, True)
                self.x.button(notch, False)
            self.x.key("Control_L", False)
            return "Ctrl+wheel " + ("up" if notch == 4 else "down")
        if kind == "burst":
            self.compound = True
            names = [rng.choice(self.KEYS + ["F11", "Right", "Escape"]) for _ in range(
                rng.randint(2, 5))]
            for name in names:
                self.chord([name], True)
                self.chord([name], False)
                time.sleep(rng.uniform(0, 0.03))
            return "keys " + " ".join(names)
        # Held: the X server repeats it until it comes up; something else may
        # happen meanwhile.
        name = rng.choice(["Right", "Left", "Escape", "F11", "Return", "Tab", "space", "F1",
                           "1", "2", "Next", "Home"])
        hold = rng.uniform(0.3, 1.6)
        self.chord([name], True)
        meanwhile = ""
        if rng.random() < 0.35:
            self.compound = True
            time.sleep(hold / 2)
            meanwhile = ", meanwhile " + rng.choice(
                [self.act_wm, self.act_pointer, self.act_reader])(rng)
            time.sleep(hold / 2)
        else:
            time.sleep(hold)
        self.chord([name], False)
        return "key %s held %.1f s%s" % (name, hold, meanwhile)

    def act_wm(self, rng):
        windows = self.windows()
        screens = self.screen_windows(windows)
        dialogs = [w for w in windows if w["dialog"]]
        if not screens and not dialogs:
            return "no window for the window manager"
        w = rng.choice(dialogs) if dialogs and rng.random() < 0.2 else (
            screens[0] if screens else dialogs[0])
        win = w["window"]
        kind = rng.choices(["fullscreen", "maximise", "minimise", "activate", "moveresize",
                            "close", "delete"], [5, 5, 3, 3, 4, 2, 1])[0]
        if kind == "fullscreen":
            self.x.toggle_state(win, "FULLSCREEN")
        elif kind == "maximise":
            self.x.toggle_state(win, *rng.choice([["MAXIMIZED_VERT", "MAXIMIZED_HORZ"],
                                                  ["MAXIMIZED_VERT", "MAXIMIZED_HORZ"],
                                                  ["MAXIMIZED_VERT"], ["MAXIMIZED_HORZ"]]))
        elif kind == "minimise":
            self.x.iconify(win)
        elif kind == "activate":
            self.x.activate(win)
        elif kind == "moveresize":
            self.moved_by_desktop(w)
            flags = rng.choice([0b0011, 0b1100, 0b1111])
            gx, gy = rng.randint(-100, self.x.screen_w - 200), rng.randint(-50,
                                                                           self.x.screen_h - 100)
            gw, gh = rng.randint(100, 1900), rng.randint(80, 1060)
            self.x.move_resize(win, gx, gy, gw, gh, flags)
            kind += " %s%s" % ("%d,%d " % (gx, gy) if flags & 0b0011 else "",
                               "%dx%d" % (gw, gh) if flags & 0b1100 else "")
        elif kind == "close":
            self.x.close(win)
        else:
            self.x.delete(win)
        return "window manager: %s of %s" % (kind, "the " + (
            "question" if w["title"] == CAPTION and w["dialog"] else "key list" if w["dialog"]
            else "window"))

    def act_reader(self, rng):
        self.reader.gather(self.proc.pid, rng)
        pool = self.reader.pool
        if not pool:
            return "screen reader: nothing to ask"
        for acc in [rng.choice(pool) for _ in range(rng.randint(4, 16))]:
            self.reader.ask(acc, rng)
        did = "screen reader asked %d objects" % len(pool)
        if rng.random() < 0.4:
            buttons = self.reader.buttons
            pressed = self.reader.press(rng.choice(buttons if buttons and rng.random() < 0.8
                                                   else pool))
            if pressed:
                did += ", pressed " + pressed
        return did

    def act_storm(self, rng):
        """A few actions of every kind close together, none waiting for the last."""
        self.compound = True
        did = []
        for _ in range(rng.randint(2, 6)):
            act = rng.choices([self.act_pointer, self.act_key, self.act_wm, self.act_reader],
                              [3, 4, 4, 2])[0]
            did.append(act(rng))
            time.sleep(rng.choice([0, 0, rng.uniform(0, 0.3)]))
        return "storm: " + "; ".join(did)

    # The question, answered at random: はい now and then.
    def answer(self, rng, q):
        """After a compound step, the step's keys may have moved the question's
        focus to either button: then only Escape is sure to answer いいえ, and
        はい goes by the mouse or the screen reader."""
        yes = rng.random() < 0.1
        ways = [("click", 3), ("reader", 2), ("keys", 3)] + ([] if yes else [("close", 1)])
        if yes and self.compound:
            ways = ways[:2]
        way = rng.choices([w for w, _ in ways], [n for _, n in ways])[0]
        if way == "keys" or way == "click":
            self.bring_up(q)
            q = self.question() or q
        if way == "click":
            x, y, width, height = q["geometry"]
            self.x.move(x + width - QUESTION_BUTTON_FROM_RIGHT[YES if yes else NO],
                        y + height - QUESTION_BUTTON_FROM_BOTTOM)
            self.x.button(1, True)
            self.x.button(1, False)
        elif way == "keys":
            names = (["Tab", "Return"] if yes else
                     [rng.choice(["Escape", "Return", "space"])])
            if self.compound and not yes:
                names = ["Escape"]
            for name in names:
                self.chord([name], True)
                self.chord([name], False)
        elif way == "reader":
            button = wait_for(CHECK_LIMIT_S, lambda: self.reader.find(self.proc.pid,
                                                                        YES if yes else NO))
            if button is None:
                raise Fault("the screen reader found no %s in the question; %s" % (
                    YES if yes else NO, self.reader.last_search))
            if not self.reader.press(button):
                raise Fault("the screen reader could not press %s in the question" % (
                    YES if yes else NO))
        else:
            self.x.close(q["window"])
        self.expect_exit = yes
        return "question answered %s (%s)" % (YES if yes else NO, way)

    def bring_up(self, w):
        """Until it has the keyboard: activated as a task bar would."""
        for _ in range(3):
            if wait_for(2, lambda: self.has_focus(w["id"])):
                return
            self.x.activate(w["window"])
        raise Fault("the %s does not take the keyboard, even when activated" % (
            "question" if w["title"] == CAPTION else "window"))

    def has_focus(self, wid):
        return self.x.focus() == wid

    def ended(self, why):
        if not wait_for(EXIT_LIMIT_S, lambda: not self.alive()):
            raise Fault("%s, but the program did not end" % why)
        if self.proc.returncode != 0:
            raise Fault("%s, and the program ended with status %d" % (why, self.proc.returncode))

    def after(self, step, rng):
        """Settles, checks, and answers a question that opened."""
        self.settle()
        for _ in range(4):
            if not self.alive() and self.expect_exit:
                self.check_end(step, "はい answered")
                return
            # Several actions in a row may open the question and answer it
            # among themselves; a single action never ends the program.
            if not self.alive() and self.compound and self.proc.returncode == 0:
                self.check_end(step, "the step's own input answered a question")
                return
            self.check(step)
            q = self.question()
            if q is None:
                return
            self.note(step, self.answer(rng, q))
            self.settle()
            if self.expect_exit:
                continue
            if not wait_for(CHECK_LIMIT_S, lambda: self.question() is None):
                raise Fault("after step %d: the question stays after it was answered" % step)
        raise Fault("after step %d: the question keeps coming back" % step)

    def check_end(self, step, why):
        self.ended(why)
        self.no_output()
        self.note(step, "restart: %s, the program ended with status 0; it starts again" % why)
        self.start()

    def note(self, step, what):
        self.journal.append("%d (%.1f s): %s" % (step, time.monotonic() - self.began, what))
        kind = kind_of(what)
        self.counts[kind] = self.counts.get(kind, 0) + 1
        log("  step " + self.journal[-1])

    def step(self, number):
        rng = random.Random("%d:%d" % (self.seed, number))
        w = self.screen_window()
        if w is not None:
            log("    the window: %s %s%s" % ("%d,%d %dx%d" % w["geometry"], " ".join(sorted(
                w["state"])), " (minimised)" if w["iconic"] else ""))
            state = "minimised" if w["iconic"] else "full screen" if "FULLSCREEN" in w[
                "state"] else "maximised" if {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} & w[
                    "state"] else "%d %%" % (w["geometry"][2] * 100 // LAYOUT_W)
            self.states_seen[state] = self.states_seen.get(state, 0) + 1
        self.compound = False
        # Drawn whatever the state, so that the draws after it do not depend on it.
        restore = rng.random() < 0.5
        if w is not None and w["iconic"] and restore:
            self.x.activate(w["window"])
            did = "window manager: activate of the minimised window"
        else:
            act = rng.choices([self.act_pointer, self.act_key, self.act_wm, self.act_reader,
                               self.act_storm], [26, 30, 18, 12, 14])[0]
            did = act(rng)
        self.note(number, did)
        self.after(number, random.Random("%d:%d:answer" % (self.seed, number)))

    def finish(self):
        """Escape, Escape, the question and はい."""
        for attempt in range(12):
            self.settle()
            if not self.alive():
                break
            q = self.question()
            if q is not None:
                self.bring_up(q)
                self.chord(["Tab"], True)
                self.chord(["Tab"], False)
                self.chord(["Return"], True)
                self.chord(["Return"], False)
                log("  end: Tab and Return on the question (はい)")
                if wait_for(EXIT_LIMIT_S, lambda: not self.alive()):
                    break
                continue
            target = self.key_list() or self.screen_window()
            if target is None:
                raise Fault("at the end: no window to type Escape into")
            self.bring_up(target)
            self.chord(["Escape"], True)
            self.chord(["Escape"], False)
            log("  end: Escape")
        self.ended("at the end, Escape, Escape and はい answered")
        self.no_output()

    def run(self):
        self.start()
        numbers = self.only if self.only else range(1, self.steps + 1)
        for n in numbers:
            self.step(n)
        self.finish()

    def shoot(self, name):
        path = os.path.join(self.shots, name)
        subprocess.run(["import", "-window", "root", path], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path

    def stop(self):
        if self.alive():
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def main():
    program, shots, seed, steps = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    only = [int(n) for n in sys.argv[5].split(",")] if len(sys.argv) > 5 and sys.argv[5] else []
    os.makedirs(shots, exist_ok=True)
    known = [n for n in os.environ.get("QUILOX_DESKTOP_MONKEY_KNOWN", "").split(",") if n]
    for name in known:
        if name not in KNOWN_FAULTS:
            print("FAIL: no known fault named %s; known: %s" % (name, ", ".join(KNOWN_FAULTS)),
                  file=sys.stderr)
            return 2
    monkey = Monkey(program, shots, seed, steps, only, known)
    began = time.monotonic()
    try:
        monkey.run()
    except Fault as fault:
        shot = monkey.shoot("desktop_monkey_seed_%d_failed.png" % seed)
        print("FAIL: %s" % fault, file=sys.stderr)
        print("  the screen: %s" % shot, file=sys.stderr)
        if monkey.stderr_all:
            print("--- the program wrote:" + summary(monkey.stderr_all, 20), file=sys.stderr)
        print("--- the last steps:\n" + "\n".join(monkey.journal[-12:]), file=sys.stderr)
        monkey.stop()
        return 1
    log("ok: %d steps in %.0f s, %d starts; %s; the window at each step: %s; the screen reader: "
        "%d calls (%d refused), %d presses, %d objects kept; %d steps not settled within %d s" % (
            len(monkey.journal), time.monotonic() - began, monkey.starts,
            ", ".join("%s %d" % kv for kv in sorted(monkey.counts.items())),
            ", ".join("%s %d" % kv for kv in sorted(monkey.states_seen.items())),
            monkey.reader.calls, monkey.reader.errors, monkey.reader.presses,
            len(monkey.reader.pool), monkey.unsettled, SETTLE_LIMIT_S))
    if monkey.known_seen:
        log("known faults looked past: " + ", ".join(
            "%s %d times" % kv for kv in sorted(monkey.known_seen.items())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
