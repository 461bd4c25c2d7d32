#!/usr/bin/env bash
# with_own_display.sh COMMAND [ARGS...]: runs COMMAND on an X server of its own (Xvfb, 1024 x
# 768, 24 bits) and stops the server afterwards. The server picks a free display number itself
# and tells it back (-displayfd), so tests started side by side never share or fight over
# one, as two `xvfb-run -a` started at the same moment can.
set -euo pipefail
display_file=$(mktemp)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; wait 2>/dev/null; rm -f "$display_file"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
server=$!
for _ in $(seq 200); do
  [ -s "$display_file" ] && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
number=$(tr -d '\n' <"$display_file")
[ -n "$number" ] || { echo "Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$number"
code=0
"$@" || code=$?
exit $code
