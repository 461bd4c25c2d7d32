#!/usr/bin/env bash
# check_installer_pages.sh PREFIX MSI WINDOW_LOOK SHOTS: the installer as a double-click starts
# it, under Wine on a display of its own, in a prefix of its own made afresh: its pages come in
# order (welcome with the product and its version, progress, finish) and are worked by the
# keyboard; Cancel on the welcome page installs nothing. WINDOW_LOOK (window_look.exe) reads
# each page's texts and leaves its picture in SHOTS.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
prefix=$1 msi=$2 look=$3 shots=$4
rm -rf "$prefix" "$shots"
mkdir -p "$shots"
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true' EXIT
"$here/prepare_wine_prefix.sh" "$prefix" >/dev/null 2>&1
version=$(basename "$msi" | sed -n 's/^Quillbeck-\([0-9.]*\)-x64\.msi$/\1/p')
[ -n "$version" ] || { echo "FAIL: no version in the name $msi"; exit 1; }
export here prefix msi look shots version
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
WINEPREFIX="$prefix" wineserver -w
"$here/with_own_display.sh" bash -c '
  set -euo pipefail
  . "$here/quillbeck_window_under_wine.sh"
  FIND_SECONDS=60
  fail() { echo "FAIL: $*"; exit 1; }
  . "$here/installed_products.sh"
  title="Quillbeck $version Setup"
  # Waits for the page that shows the words $2, leaves its picture as $1.bmp, and gives it the
  # keyboard; fails when another page stays up instead.
  page() {
    local said=""
    for _ in $(seq 120); do
      said=$(wine_in "Z:${look//\//\\}" "$title" "Z:${shots//\//\\}\\$1.bmp" 2>/dev/null | tr -d "\r" || true)
      grep -qF "$2" <<<"$said" && break
      sleep 0.5
    done
    grep -qF "$2" <<<"$said" || fail "the $1 page with \"$2\" did not come; shown: $said"
    echo "$1 page: $(tr "\n" "|" <<<"$said")"
    window=$(find_window "$title")
    [ -n "$window" ] || fail "no window titled $title"
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  }
  start_setup() { wine_in msiexec /i "Z:${msi//\//\\}" /l*v "Z:${shots//\//\\}\\$1.log" & setup_pid=$!; }
  # The pages the installer ran, in order, as its log says.
  pages_run() { tr -d "\r" <"$shots/$1.log" | sed -n "s/^Action start [0-9:]*: \(WelcomeDlg\|ProgressDlg\|ExitDialog\|UserExit\|FatalError\)\..*/\1/p" | tr "\n" " "; }

  # Cancel (Escape) on the welcome page: the page that says so, then nothing installed.
  start_setup cancelled
  page welcome-then-cancel "Welcome to Quillbeck $version"
  xdotool key Escape
  page cancelled "Quillbeck was not installed"
  xdotool key Return
  wait "$setup_pid" || true
  [ "$(products)" = 0 ] || fail "Cancel on the welcome page installed Quillbeck"
  [ ! -e "$prefix/drive_c/Program Files/Quillbeck" ] || fail "Cancel left Program Files\\Quillbeck"
  [ "$(pages_run cancelled)" = "WelcomeDlg UserExit " ] || fail "cancelled, the pages ran: $(pages_run cancelled)"

  # Install by the keyboard: Enter on the welcome page (Install is its default), then Enter on
  # the finish page.
  start_setup installed
  page welcome "Welcome to Quillbeck $version"
  xdotool key Return
  # The progress page stands while the files go in; it may be gone before a look finds it.
  progress=no
  for _ in $(seq 20); do
    shown=$(wine_in "Z:${look//\//\\}" "$title" "Z:${shots//\//\\}\\progress.bmp" 2>/dev/null | tr -d "\r" || true)
    if grep -qF "Installing Quillbeck $version" <<<"$shown"; then progress=yes; break; fi
    grep -qF "is installed" <<<"$shown" && break
  done
  echo "progress page seen: $progress"
  page finish "Quillbeck $version is installed"
  xdotool key Return
  wait "$setup_pid" || fail "the install by its pages ended with a failure"
  [ "$(products)" = 1 ] || fail "the install by its pages installed nothing"
  [ "$(pages_run installed)" = "WelcomeDlg ProgressDlg ExitDialog " ] ||
    fail "installed, the pages ran: $(pages_run installed)"
  [ -f "$prefix/drive_c/Program Files/Quillbeck/Quillbeck.exe" ] || fail "no Quillbeck.exe after the pages"
  echo "the installer showed its pages in order and was worked by the keyboard"
'
