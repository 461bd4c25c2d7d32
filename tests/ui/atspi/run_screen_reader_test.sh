#!/bin/sh
# run_screen_reader_test.sh PROGRAM: the screen-reader test in a display and a D-Bus session
# of its own, where the accessibility bus is started as a desktop session starts it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
exec xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- /usr/bin/python3 \
  "$here/screen_reader_test.py" "$1"
