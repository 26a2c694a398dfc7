"""Starts Orca and the program, works the program with keys typed through
the X server, and checks what Orca says at each step.

Usage: orca_speech.py PROGRAM ARTWORK_DIR WORK_DIR [LANGUAGE].  With LANGUAGE
"en", the program speaks English (Orca itself always does), and a shorter
tour checks the English names: the menu, the section's pages, a turn and full
screen; the question stays Japanese.  Runs inside the session
orca.sh sets up (D-Bus, X, speech-dispatcher).  What Orca says is read from
its debug output, the "SPEECH OUTPUT" lines, which it writes as it hands each
utterance to the speech server.  The debug file is a pseudo-terminal, so that
Orca writes it line by line instead of in blocks.  Prints one "ok:" line per
check; on a failure, the program's output and Orca's speech and focus lines.
"""
import os
import pty
import re
import signal
import subprocess
import sys
import threading
import time
import tty

TIMEOUT_S = 60
POLL_S = 0.05
STOP_S = 10
CLIENT_CENTRE = ("300", "210")
# How many of Orca's lines about focus and windows a failure shows.
FAILURE_LINES = 150

PAGE_NAME = "キャラクター紹介\u3000{}／4ページ"
MENU_NAME = "メニュー"
CAPTION = "今月のＱＵＩＬＯＸ１"
QUESTION = "終了しますか？"
KEY_LIST = "キー一覧"
FULL_SCREEN = "全画面表示"
WINDOWED = "ウィンドウ表示"
# Words Orca speaks for a state, which a push button's key must never sound like.
# The same in the program's English.
PAGE_NAME_EN = "Character, page {} of 4"
MENU_NAME_EN = "Menu"
FULL_SCREEN_EN = "Full screen"
WINDOWED_EN = "Window"

STATE_WORDS = ("up", "down", "pressed", "not pressed", "checked", "selected")
FIRST_KEY_ROW = ("F11", "全画面表示にする／戻す")  # one row, read whole

RECORD_START = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ")
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?\s?\{.*\}\s*$", re.S)
# Orca indents the continuation lines of a record by this much.
CONTINUATION_INDENT = 18
FOCUS_LINES = re.compile(r"ORCA: .*locusOfFocus|OBJECT EVENT: (window:|object:state-changed:focused"
                         r"|focus:)|ERROR|Traceback")


class OrcaLog:
    """Orca's debug output as it comes, split into records."""

    def __init__(self):
        self._lock = threading.Lock()
        self._pending = b""
        self._records = []
        self.master, self._slave = pty.openpty()
        tty.setraw(self._slave)
        self.path = os.ttyname(self._slave)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            with self._lock:
                self._take(chunk)

    def _take(self, chunk):
        lines = (self._pending + chunk).split(b"\n")
        self._pending = lines.pop()
        for line in (l.decode("utf-8", "replace") for l in lines):
            if RECORD_START.match(line) or not self._records:
                self._records.append(line)
            else:
                self._records[-1] += "\n" + line[CONTINUATION_INDENT:]

    def close(self):
        os.close(self._slave)
        self._reader.join(STOP_S)

    def records(self):
        """The lines Orca wrote, each with its continuation lines."""
        with self._lock:
            return list(self._records)

    def speech(self):
        """What Orca said so far, one utterance an item."""
        return [m.group(1) for m in map(SPEECH.search, self.records()) if m]


def quoted(utterances):
    """Utterances as a reader of the log sees them, each in 「」 on one line."""
    return " ".join("「%s」" % u.replace("\n", " / ") for u in utterances)


def words(art, name):
    with open(os.path.join(art, name), encoding="utf-8") as f:
        return f.read()


def same_words(said, text):
    """Whether Orca said text: it ends an utterance that ends in a letter or
    digit with a full stop, for the voice to pause."""
    if said.endswith(".") and not text.rstrip().endswith("."):
        said = said[:-1]
    return said.split() == text.split()


class Check:
    def __init__(self, program, art, work, language="ja"):
        self.program, self.art, self.work = program, art, work
        self.language = language
        english = language == "en"
        self.page_name = PAGE_NAME_EN if english else PAGE_NAME
        self.menu_name = MENU_NAME_EN if english else MENU_NAME
        self.log = OrcaLog()
        self.orca = None
        self.app = None
        self.app_output = os.path.join(work, "program.log")
        self.orca_output = os.path.join(work, "orca.log")

    def fail(self, why):
        print("FAIL: " + why, file=sys.stderr)
        print("--- the program's output:", file=sys.stderr)
        try:
            with open(self.app_output, encoding="utf-8", errors="replace") as f:
                sys.stderr.write(f.read() or "(nothing)\n")
        except OSError:
            print("(none: the program was not started)", file=sys.stderr)
        print("--- Orca's output:", file=sys.stderr)
        try:
            with open(self.orca_output, encoding="utf-8", errors="replace") as f:
                sys.stderr.write(f.read()[-4000:])
        except OSError:
            pass
        print("--- what Orca said, and its last lines on focus and windows:", file=sys.stderr)
        lines = [r if "SPEECH OUTPUT" in r else r.split("\n")[0]
                 for r in self.log.records() if "SPEECH OUTPUT" in r or FOCUS_LINES.search(r)]
        for line in lines[-FAILURE_LINES:]:
            print(line, file=sys.stderr)
        sys.exit(1)

    def ok(self, what):
        print("ok: " + what, flush=True)

    def wait_for(self, what, find):
        limit = time.monotonic() + TIMEOUT_S
        while time.monotonic() < limit:
            found = find()
            if found is not None:
                return found
            if self.orca.poll() is not None:
                self.fail("Orca ended with status %d while waiting for %s"
                          % (self.orca.returncode, what))
            if self.app is not None and self.app.poll() is not None:
                self.fail("the program ended with status %d while waiting for %s"
                          % (self.app.returncode, what))
            time.sleep(POLL_S)
        self.fail("timed out waiting for " + what)

    def said(self, what, since, matches):
        """Waits until an utterance from index since on matches; its index."""
        def find():
            speech = self.log.speech()
            for i in range(since, len(speech)):
                if matches(speech[i]):
                    return i
            return None
        return self.wait_for("Orca to say " + what, find)

    def key(self, name):
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)

    def start_orca(self):
        env = dict(os.environ, LC_ALL="C.UTF-8")
        # Orca's own words (its roles) in English, whatever language the program speaks.
        env.pop("LANGUAGE", None)
        with open(self.orca_output, "w") as out:
            self.orca = subprocess.Popen(
                ["orca", "--enable", "speech", "--user-prefs", os.path.join(self.work, "orca"),
                 "--debug-file", self.log.path],
                stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=env)
        # Its first words tell that it is up and listening.
        self.said("that it is on", 0, lambda s: True)
        self.wait_for("Orca's speech to reach speech-dispatcher",
                      lambda: True if any("SPEECH DISPATCHER: Speaking" in r
                                          for r in self.log.records()) else None)
        self.ok("Orca is on, its speech going to speech-dispatcher")

    def start_program(self):
        with open(self.app_output, "w") as out:
            self.app = subprocess.Popen([self.program], stdout=out, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL,
                                        env=dict(os.environ, LANGUAGE=self.language))

    def splash_window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid)],
                               capture_output=True, text=True)
        windows = found.stdout.split()
        return windows[0] if found.returncode == 0 and len(windows) == 1 else None

    def stop(self):
        for process in (self.app, self.orca):
            if process is not None and process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(STOP_S)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.log.close()

    def focus_came(self, to, came_from):
        """Orca's focus came to the object to from the object came_from, both
        as Orca writes them ("[image | name]"), and stayed there."""
        changes = [r for r in self.log.records() if "ORCA: Changing locusOfFocus from" in r]
        moves = [r for r in changes if r.split(" to ", 1)[-1].startswith(to)]
        if not moves:
            self.fail("Orca's focus never came to %s" % to)
        if " from %s to " % came_from not in moves[-1]:
            self.fail("Orca's focus came to %s not from %s: %s" % (to, came_from, moves[-1]))

    def expect_page(self, page, since, came_from):
        """Orca says page n's name, then its description; the index after.
        Its focus came to the page from came_from, as Orca writes it."""
        name = self.page_name.format(page)
        at = self.said("「%s」" % name, since, lambda s: s.startswith(name))
        self.focus_came("[image | %s]" % name, came_from)
        description = words(self.art, "character_%d.txt" % page)
        after = self.said("page %d's description" % page, at + 1, lambda s: True)
        said = self.log.speech()[after]
        if not same_words(said, description):
            self.fail("after 「%s」 Orca said %s, not page %d's description"
                      % (name, quoted([said]), page))
        self.ok("Orca said %s" % quoted([self.log.speech()[at], said]))
        return after + 1

    def expect_menu(self, since):
        """Orca says what the menu is, then its words; the index after."""
        menu_words = words(self.art, "menu.txt")
        after = self.said("the menu's words", since, lambda s: same_words(s, menu_words))
        name = self.log.speech()[after - 1]
        if not name.startswith(self.menu_name + " "):
            self.fail("before the menu's words Orca said %s, not 「%s」"
                      % (quoted([name]), self.menu_name))
        self.ok("the menu: Orca said %s" % quoted(self.log.speech()[after - 1:after + 1]))
        return after + 1

    def expect_button(self, key, name, since, accelerator=None):
        """Orca says the button that key focused, its role and, unless None,
        the key that presses it (an empty one: none); the index after."""
        self.key(key)
        at = self.said("the focused button %s" % name, since, lambda s: s.startswith(name + " "))
        said = self.log.speech()[at]
        if accelerator is not None:
            words = said.rstrip(".").split()
            want = [name, "push", "button"] + ([accelerator] if accelerator else [])
            if words != want or any(w in STATE_WORDS for w in words[3:]):
                self.fail("%s: Orca said %s, not 「%s」" % (key, quoted([said]), " ".join(want)))
        self.ok("%s: Orca said %s" % (key, quoted([said])))
        return at + 1

    def expect_view(self, key, words, since):
        """key changes the view: Orca says words once, and nothing more of the
        window than the key's own name; the index after what the next key
        (x, which does nothing here) makes it say."""
        self.key(key)
        at = self.said("「%s」" % words, since, lambda s: s.rstrip(".").endswith(words))
        self.key("x")
        end = self.said("the name of x", at + 1, lambda s: s.strip() == "x")
        during = self.log.speech()[since:end]
        told = [s for s in during if words in s]
        others = [s for s in during if s.strip().rstrip(".").lower() not in (key.lower(), "x")
                  and words not in s]
        if len(told) != 1 or others:
            self.fail("%s: Orca said %s, not 「%s」 once alone" % (key, quoted(during), words))
        self.ok("%s: Orca said %s" % (key, quoted(during)))
        return end + 1

    def spoken_once(self, page, during):
        """Of page n, and of no other page, Orca said the name and the words once."""
        for n in range(1, 5):
            name, text = self.page_name.format(n), words(self.art, "character_%d.txt" % n)
            named = [s for s in during if name in s]
            described = [s for s in during if same_words(s, text)]
            expected = 1 if n == page else 0
            if len(named) != expected or len(described) != expected:
                self.fail("a turn to page %d spoke page %d %d times by name and %d by its words: %s"
                          % (page, n, len(named), len(described), quoted(during)))
        self.ok("the turn spoke page %d once, and nothing of another page: %s"
                % (page, quoted(during)))

    def expect_key_list(self, since):
        """F1 opens the key list: Orca says its title, then the first row, its
        keys and what they do; Escape closes it, and Orca says the menu again,
        whose window has the keyboard again by then. The index after."""
        self.key("F1")
        at = self.said("「%s」" % KEY_LIST, since, lambda s: KEY_LIST in s)
        # Read as a list: Orca tells how many rows it has, and no tree.
        listed = self.said("「List with … items」", at, lambda s: s.startswith("List with "))
        if any("tree" in s for s in self.log.speech()[at:listed + 1]):
            self.fail("F1: Orca said %s, a tree" % quoted(self.log.speech()[at:listed + 1]))
        keys, meaning = FIRST_KEY_ROW
        key = self.said("the first row's key %s" % keys, at + 1, lambda s: s.startswith(keys))
        row = self.said("what %s does" % keys, key, lambda s: meaning in s)
        self.ok("F1: Orca said %s" % quoted(self.log.speech()[at:row + 1]))
        self.key("Escape")
        return self.expect_menu(row + 1)

    def run(self):
        self.start_orca()
        mark = len(self.log.speech())
        self.start_program()
        splash = self.wait_for("the splash", self.splash_window)
        subprocess.run(["xdotool", "mousemove", "--window", splash, *CLIENT_CENTRE, "click", "1"],
                       check=True)
        mark = self.expect_menu(mark)
        mark = self.expect_key_list(mark)
        mark = self.expect_button("Tab", "キャラクター紹介", mark, "1")

        # Opening the section: the window, then page 1, which keeps the focus.
        self.key("1")
        mark = self.expect_page(1, mark, "[frame | %s]" % CAPTION)

        # A page turn with no button focused speaks page 2 once. What the
        # next key makes Orca say marks the end: it speaks in order.
        turn = mark
        self.key("Right")
        self.expect_page(2, turn, "[image | %s]" % PAGE_NAME.format(1))
        mark = self.expect_button("Tab", "メニュー", turn, "escape")
        self.spoken_once(2, self.log.speech()[turn:mark - 1])
        mark = self.expect_button("Tab", "戻る", mark, "left")
        mark = self.expect_button("Tab", "次へ", mark, "right")

        # And from the focused 次へ, page 3, once.
        turn = mark
        self.key("Return")
        after = self.expect_page(3, turn, "[push button | 次へ]")
        # Full screen and back, each told once; Escape first leaves full screen.
        after = self.expect_view("F11", FULL_SCREEN, after)
        self.expect_view("Escape", WINDOWED, after)
        self.key("Escape")
        mark = self.expect_menu(turn)
        self.spoken_once(3, self.log.speech()[turn:mark - 2])

        # The quit question: its words, then the focused button.
        self.key("Escape")
        at = self.said(QUESTION, mark, lambda s: QUESTION in s)
        button = self.said("the focused button いいえ", at + 1, lambda s: s.startswith("いいえ "))
        self.ok("the question: Orca said %s" % quoted(self.log.speech()[mark:button + 1]))
        self.expect_button("Tab", "はい", button + 1)
        # Return goes up only once the program has ended: Qt's AT-SPI bridge
        # keeps a copy of each key event until a screen reader that listens
        # to keys has seen it, and one still kept at exit is never freed,
        # which LeakSanitizer reports in the sanitizer build.
        subprocess.run(["xdotool", "keydown", "Return"], check=True)
        try:
            status = self.app.wait(TIMEOUT_S)
        except subprocess.TimeoutExpired:
            self.fail("the program did not end after はい")
        finally:
            subprocess.run(["xdotool", "keyup", "Return"], check=True)
        if status != 0:
            self.fail("the program ended with status %d" % status)
        self.ok("はい ended the program with status 0")


    def run_english(self):
        """The English names as Orca speaks them; the question's words stay."""
        self.start_orca()
        mark = len(self.log.speech())
        self.start_program()
        splash = self.wait_for("the splash", self.splash_window)
        subprocess.run(["xdotool", "mousemove", "--window", splash, *CLIENT_CENTRE, "click", "1"],
                       check=True)
        mark = self.expect_menu(mark)
        mark = self.expect_button("Tab", "Character", mark, "1")
        self.key("1")
        mark = self.expect_page(1, mark, "[frame | %s]" % CAPTION)
        turn = mark
        self.key("Right")
        self.expect_page(2, turn, "[image | %s]" % self.page_name.format(1))
        mark = self.expect_button("Tab", "Menu", turn, "escape")
        self.spoken_once(2, self.log.speech()[turn:mark - 1])
        mark = self.expect_button("Tab", "Back", mark, "left")
        mark = self.expect_button("Tab", "Next", mark, "right")
        after = self.expect_view("F11", FULL_SCREEN_EN, mark)
        mark = self.expect_view("Escape", WINDOWED_EN, after)
        self.key("Escape")
        mark = self.expect_menu(mark)
        self.key("Escape")
        at = self.said(QUESTION, mark, lambda s: QUESTION in s)
        button = self.said("the focused button いいえ", at + 1, lambda s: s.startswith("いいえ "))
        self.ok("the question: Orca said %s" % quoted(self.log.speech()[mark:button + 1]))
        self.expect_button("Tab", "はい", button + 1)
        subprocess.run(["xdotool", "keydown", "Return"], check=True)
        try:
            status = self.app.wait(TIMEOUT_S)
        except subprocess.TimeoutExpired:
            self.fail("the program did not end after はい")
        finally:
            subprocess.run(["xdotool", "keyup", "Return"], check=True)
        if status != 0:
            self.fail("the program ended with status %d" % status)
        self.ok("はい ended the program with status 0")


def main():
    check = Check(*sys.argv[1:5])
    try:
        check.run_english() if check.language == "en" else check.run()
    finally:
        check.stop()


main()
