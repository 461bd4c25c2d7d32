#!/usr/bin/python3
"""The window as Orca, the screen reader, speaks it.

Run by run_on_the_accessibility_bus.sh inside a display and a D-Bus session of its own:
  orca_transcript_test.py PROGRAM TRANSCRIPT
Starts Orca itself with its speech going to speech-dispatcher's dummy module (which plays into
libao's null driver), then PROGRAM with a log, and works the window with the keyboard alone,
as a blind operator would: Tab through every control, the arrow key to the "other" choice,
the fixed text typed, Change pressed with the space bar, the message box closed with Enter.
After each key, what Orca says (the "SPEECH OUTPUT" lines of its debug log) must name the
control reached, or read the message box's words. Everything Orca said is left in TRANSCRIPT.
Exit code 0 when every step was heard and the log was rewritten."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty

FAILURES = []
# An utterance as Orca's log gives it: SPEECH OUTPUT: 'Browse push button.'{...}
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\{")


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        FAILURES.append(what)


class DebugLog:
    """Orca's debug log as Orca writes it. Orca writes its log through a buffer that it
    empties only when full, unless the log is a terminal, so the log is given a
    pseudo-terminal to write to: each line arrives as it is written, and is read from the
    other side as it comes."""

    def __init__(self):
        self._master, slave = os.openpty()
        tty.setraw(slave)  # no echo, no CR added
        self.path = os.ttyname(slave)
        self._slave = slave  # kept open, so that the other side never sees an end
        self._text = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:
                return
            if not chunk:
                return
            with self._lock:
                self._text.append(chunk.decode("utf-8", errors="replace"))

    def speech(self):
        """Everything Orca has said so far, one utterance a line."""
        with self._lock:
            text = "".join(self._text)
        return [m.group(1) for m in map(SPOKEN.search, text.splitlines()) if m]


def wait_to_hear(debug_log, since, words, seconds=15):
    """What Orca said after the first `since` utterances, once it has said every one of words
    (in one utterance or several); None when it has not within seconds."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        said = debug_log.speech()[since:]
        heard = " ".join(said)
        if all(word in heard for word in words):
            return said
        time.sleep(0.05)
    return None


def quiet_speech_environment(home):
    """A home in which speech-dispatcher speaks through its dummy module into libao's null
    driver: Orca speaks as always, and no sound device is needed."""
    env = dict(os.environ)
    env["HOME"] = home
    env["XDG_CONFIG_HOME"] = os.path.join(home, ".config")
    os.makedirs(os.path.join(env["XDG_CONFIG_HOME"], "speech-dispatcher"))
    with open(os.path.join(env["XDG_CONFIG_HOME"], "speech-dispatcher", "speechd.conf"),
              "w") as conf:
        conf.write('AudioOutputMethod "libao"\nDefaultModule dummy\n')
    with open(os.path.join(home, ".libao"), "w") as libao:
        libao.write("default_driver=null\n")
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    return env


def only_our_orcas(env, folder):
    """Orca refuses to start beside any other Orca of the same user, found with pgrep, and
    --replace would kill them all: the screen reader of the person at this machine too. Orca
    looks through the PATH for pgrep, so a pgrep is put first there that finds only the Orcas
    of this test's own D-Bus session."""
    real = shutil.which("pgrep")
    if real is None:
        sys.exit("pgrep is missing")
    os.makedirs(folder)
    shim = os.path.join(folder, "pgrep")
    with open(shim, "w") as out:
        out.write('#!/bin/sh\n'
                  'for pid in $(%s "$@"); do\n'
                  '  tr "\\0" "\\n" <"/proc/$pid/environ" 2>/dev/null |\n'
                  '    grep -qxF "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" && echo "$pid"\n'
                  'done\n'
                  'exit 0\n' % real)
    os.chmod(shim, 0o755)
    env["PATH"] = folder + os.pathsep + env.get("PATH", "")


def start_bystander_orca(folder):
    """A process named orca in another D-Bus session, as the screen reader of somebody at
    this machine would be: the test must leave it running."""
    os.makedirs(os.path.join(folder, "bystander"))
    named = os.path.join(folder, "bystander", "orca")
    shutil.copy(shutil.which("sleep"), named)
    env = dict(os.environ)
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(folder, "bystander", "bus")
    return subprocess.Popen([named, "600"], env=env)


def key(window, name):
    subprocess.check_call(["xdotool", "key", "--window", window, name])


def main():
    program = os.path.abspath(sys.argv[1])
    transcript = os.path.abspath(sys.argv[2])
    folder = tempfile.mkdtemp(prefix="quillbeck-orca-")
    env = quiet_speech_environment(os.path.join(folder, "home"))
    debug_log = DebugLog()
    log = os.path.join(folder, "weekend.cbr")
    with open(log, "wb") as out:
        out.write(b"START-OF-LOG: 3.0\r\n"
                  b"QSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002\r\n"
                  b"END-OF-LOG:\r\n")
    only_our_orcas(env, os.path.join(folder, "bin"))
    bystander = start_bystander_orca(folder)
    # Orca switches accessibility on for the session as it starts.
    orca = subprocess.Popen(["orca", "-u", os.path.join(folder, "orca-prefs"),
                             "--debug-file", debug_log.path], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    child = None
    try:
        if wait_to_hear(debug_log, 0, ["Screen reader on."], seconds=60) is None:
            sys.exit("Orca did not start")
        child = subprocess.Popen([program, log], cwd=folder, env=env)
        window = subprocess.check_output(
            ["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(child.pid)],
            timeout=30, text=True).split()[-1]
        subprocess.check_call(["xdotool", "windowfocus", "--sync", window], timeout=30)
        # The source box has the focus as the window opens; from it, in the Tab order.
        steps = [
            ("Tab", ["Browse push button"]),
            ("Tab", ["Exit push button"]),
            ("Tab", ["Change push button"]),
            ("Tab", ["serial number", "radio button"]),
            ("Down", ["other", "radio button"]),
            ("Tab", ["Control group sent: other", "text"]),
            ("k", []),
            ("r", []),
            ("Tab", ["Source file", "read only text", log]),
            ("Tab", ["Browse push button"]),
            ("Tab", ["Exit push button"]),
            ("Tab", ["Change push button"]),
            ("space", ["All sent control groups changed!"]),
        ]
        for name, words in steps:
            since = len(debug_log.speech())
            key(window, name)
            if not words:
                continue
            said = wait_to_hear(debug_log, since, words)
            check(said is not None, "%s: Orca says %s (it said %r)"
                  % (name, " and ".join(repr(w) for w in words),
                     said if said is not None else debug_log.speech()[since:]))
        subprocess.check_call(["xdotool", "key", "Return"])
        with open(log, "rb") as rewritten:
            content = rewritten.read()
        check(b"N0CALL 599 KR N1CALL" in content, "Change rewrote the log with the typed text")
    finally:
        check(bystander.poll() is None, "the Orca of another session still runs")
        for process in (child, orca, bystander):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
        with open(transcript, "w", encoding="utf-8") as out:
            out.write("\n".join(debug_log.speech()) + "\n")
        shutil.rmtree(folder, ignore_errors=True)
    print("what Orca said is in " + transcript)
    if FAILURES:
        sys.exit("%d checks failed" % len(FAILURES))


if __name__ == "__main__":
    main()
