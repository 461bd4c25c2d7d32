#!/bin/sh
# run_on_the_accessibility_bus.sh TEST.py ARGS...: a screen-reader test in a display and a D-Bus
# session of its own, where the accessibility bus is started as a desktop session starts it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
test=$1
shift
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
exec "$here/../../scripts/with_own_display.sh" dbus-run-session -- /usr/bin/python3 "$here/$test" "$@"
