#!/usr/bin/env bash
# Starts the built program as a user would, on a real X server, finds its window by its
# title, presses Exit with the mouse, and checks that the program ends with exit code 0.
set -euo pipefail
program=$1
exec "$(dirname "$0")/with_own_display.sh" bash -c '
  set -euo pipefail
  "$0" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^Quillbeck\$" | head -n 1)
  [ -n "$window" ] || { echo "no window titled Quillbeck"; kill $pid; exit 1; }
  # The middle of the Exit button, in the window client area.
  xdotool mousemove --window "$window" 357 92 click 1
  code=0
  wait $pid || code=$?
  echo "Quillbeck ended with exit code $code"
  exit $code
' "$program"
