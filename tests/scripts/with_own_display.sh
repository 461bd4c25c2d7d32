#!/usr/bin/env bash
# with_own_display.sh COMMAND [ARGS...]: runs COMMAND on an X server of its own (Xvfb, 1024 x
# 768, 24 bits) and stops the server afterwards. The server picks a free display number itself
# and tells it back (-displayfd), so tests started side by side never share one, as two
# `xvfb-run -a` started at the same moment can; and the servers start one after another.
set -euo pipefail
display_file=$(mktemp)
server=
own_lock_folder=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; wait 2>/dev/null; rm -f "$display_file"
      [ -n "$own_lock_folder" ] && rm -rf "$own_lock_folder"' EXIT
# One server starts at a time: servers that look for a free number side by side can take the
# socket of another's number away as they give that number up, and its clients are refused.
# The lock lies in the folder the test run names (its build folder), so that runs of other
# users or other checkouts never meet it; without one named, this server waits for no other.
lock_folder=${QUILLBECK_LOCK_DIR:-}
own_lock_folder=
if [ -z "$lock_folder" ]; then
  own_lock_folder=$(mktemp -d)
  lock_folder=$own_lock_folder
fi
exec 9>"$lock_folder/xvfb-start.lock"
flock 9
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null 9>&- &
server=$!
for _ in $(seq 200); do
  [ -s "$display_file" ] && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
number=$(tr -d '\n' <"$display_file")
[ -n "$number" ] || { echo "Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$number"
# The server says its number once it listens; under a full machine's load a first client has
# still been turned away, so the command starts only once the server answers one.
for _ in $(seq 200); do
  xdpyinfo >/dev/null 2>&1 && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb on $DISPLAY ended before it answered" >&2; exit 1; }
  sleep 0.05
done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb on $DISPLAY does not answer" >&2; exit 1; }
exec 9>&-
code=0
"$@" || code=$?
exit $code
