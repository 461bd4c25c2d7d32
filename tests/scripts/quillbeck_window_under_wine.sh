# quillbeck_window_under_wine.sh: sourced, on a display of its own, by the scripts that drive
# Quillbeck.exe under Wine as a user would. Finds its windows, clicks its controls where the
# design puts them, and closes its boxes with Enter. FIND_SECONDS (20 unless set) is how long
# a window may take to appear.

# The window titled $1, or nothing once FIND_SECONDS have passed.
find_window() {
  timeout "${FIND_SECONDS:-20}" xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}

# Waits up to ten seconds for the window titled $1 to go; fails if it stays.
gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# Finds the window titled Quillbeck and its client area: Wine draws the frame itself, and the
# client area of 414 x 124 sits at the bottom, centred. Fails if no such window comes.
attach_to_quillbeck() {
  form=$(find_window Quillbeck)
  [ -n "$form" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$form")"
  left=$(( (WIDTH - 414) / 2 ))
  top=$(( HEIGHT - 124 - left ))
  xdotool windowfocus --sync "$form"
}

# A click at ($1, $2) in the client area, as designed. Whoever clicks waits for what the
# click brings: a box, a dialog, or the program's end.
click() {
  xdotool mousemove --window "$form" $((left + $1)) $((top + $2)) click 1
}

# Closes the box titled $1 with Enter; fails if no such box comes.
close_box() {
  local box
  box=$(find_window "$1")
  [ -n "$box" ] || return 1
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key Return
  gone "$1"
}

press_browse() { click 357 28; }
press_change() { click 356 60; }
press_exit() { click 357 92; }
