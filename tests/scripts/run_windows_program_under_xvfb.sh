#!/usr/bin/env bash
# run_windows_program_under_xvfb.sh PREFIX PROGRAM: starts the Windows program under Wine on
# a display of its own, as a user would use it, with the mouse and the keyboard: Change with no
# log (the "Error" box), Browse, the path of a log in a folder whose name has a blank typed into
# the system's dialog, Change (the "Komunikat" box), then Exit. Then once more started as
# Explorer starts it for a log, with the path of a log in a folder whose name the ANSI code page
# cannot hold as its argument: Change, then Exit; and with a log named by its extended-length
# form (\\?\Z:\...). Checks each log on disk, that no "temp.txt"
# is left, and that the program ends with exit code 0 each time.
set -euo pipefail
export WINEPREFIX=$1 WINEDEBUG=-all
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/Contest Logs"
printf 'START-OF-LOG: 3.0\r\nQSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002\r\nEND-OF-LOG:\r\n' \
  > "$work/Contest Logs/log.cbr"
foreign="Jürgen Łódź 日本"
mkdir "$work/$foreign"
cp "$work/Contest Logs/log.cbr" "$work/$foreign/log.cbr"
# Wine reads a program's arguments in the locale's encoding; UTF-8 holds every name.
export LC_ALL=C.UTF-8
# Through run_under_wine.sh, which holds root to file modes: a Wine server this program
# starts serves the other Windows tests too, and must not let them pass over read-only files.
here="$(cd "$(dirname "$0")" && pwd)"
run_under_wine="$here/run_under_wine.sh"
export work program run_under_wine foreign here
exec "$(dirname "$0")/with_own_display.sh" bash -c '
  set -euo pipefail
  cd "$work"
  "$run_under_wine" "$WINEPREFIX" "$program" &
  pid=$!
  . "$here/quillbeck_window_under_wine.sh"
  attach_to_quillbeck || { echo "no window titled Quillbeck"; kill $pid; exit 1; }
  # Change, the "Komunikat" box closed with Enter, then Exit; code is the exit code of the program.
  change_and_exit() {
    press_change
    close_box Komunikat || { echo "no Komunikat box"; exit 1; }
    press_exit
    code=0
    wait $pid || code=$?
  }
  press_change                                  # with no log chosen
  close_box Error || { echo "no Error box"; exit 1; }
  press_browse
  dialog=$(find_window Open); [ -n "$dialog" ] || { echo "no Open dialog"; exit 1; }
  # Keys go where the focus is: on the dialog, whose file-name box has the focus as it opens.
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 20 "Z:${work//\//\\}\\Contest Logs\\log.cbr"
  xdotool key Return; gone Open
  change_and_exit
  grep -q "N0CALL 599    1 N1CALL" "$work/Contest Logs/log.cbr" || { echo "log not rewritten"; exit 1; }
  grep -q "^SOAPBOX: Sent control group change by Quillbeck " "$work/Contest Logs/log.cbr"
  [ ! -e "$work/Contest Logs/temp.txt" ] && [ ! -e "$work/temp.txt" ] || { echo "temp.txt left"; exit 1; }
  echo "Quillbeck.exe ended with exit code $code"
  [ "$code" = 0 ] || exit $code

  # The log named on the command line, as the Open of the file type starts the program.
  "$run_under_wine" "$WINEPREFIX" "$program" "Z:${work//\//\\}\\$foreign\\log.cbr" &
  pid=$!
  attach_to_quillbeck || { echo "no window titled Quillbeck"; kill $pid; exit 1; }
  change_and_exit
  grep -q "N0CALL 599    1 N1CALL" "$work/$foreign/log.cbr" || { echo "log named as argument not rewritten"; exit 1; }
  [ ! -e "$work/$foreign/temp.txt" ] || { echo "temp.txt left"; exit 1; }
  echo "Quillbeck.exe with a log as its argument ended with exit code $code"
  [ "$code" = 0 ] || exit $code

  # The extended-length form of a name, as programs pass one for a long path: taken as it
  # stands, and the log rewritten.
  printf "START-OF-LOG: 3.0\r\nQSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002\r\nEND-OF-LOG:\r\n" \
    > "$work/Contest Logs/extended.cbr"
  "$run_under_wine" "$WINEPREFIX" "$program" "\\\\?\\Z:${work//\//\\}\\Contest Logs\\extended.cbr" &
  pid=$!
  attach_to_quillbeck || { echo "no window titled Quillbeck"; kill $pid; exit 1; }
  change_and_exit
  grep -q "N0CALL 599    1 N1CALL" "$work/Contest Logs/extended.cbr" || { echo "log named by its extended-length name not rewritten"; exit 1; }
  echo "Quillbeck.exe with an extended-length name ended with exit code $code"
  exit $code
'
