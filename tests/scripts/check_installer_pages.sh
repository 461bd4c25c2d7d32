#!/usr/bin/env bash
# check_installer_pages.sh PREFIX MSI WINDOW_LOOK SHOTS LATER_MSI LATER_VERSION: the installer
# as a double-click starts it, under Wine on a display of its own, in a prefix of its own made
# afresh: its pages come in order (welcome with the product and its version, progress, finish)
# and are worked by the keyboard; Cancel on the welcome page installs nothing. Then each other
# thing a package does, through its pages, with the words of each: the same package again
# repairs, the later one says which version it replaces, the earlier one over it is refused
# and says so, and the removal says what it took away and what it left. WINDOW_LOOK
# (window_look.exe) reads each page's texts and leaves its picture in SHOTS.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
prefix=$1 msi=$2 look=$3 shots=$4 later=$5 later_version=$6
rm -rf "$prefix" "$shots"
mkdir -p "$shots"
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true' EXIT
"$here/prepare_wine_prefix.sh" "$prefix" >/dev/null 2>&1
version=$(basename "$msi" | sed -n 's/^Quillbeck-\([0-9.]*\)-x64\.msi$/\1/p')
[ -n "$version" ] || { echo "FAIL: no version in the name $msi"; exit 1; }
export here prefix msi look shots version later later_version
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
WINEPREFIX="$prefix" wineserver -w
"$here/with_own_display.sh" bash -c '
  set -euo pipefail
  . "$here/quillbeck_window_under_wine.sh"
  FIND_SECONDS=60
  fail() { echo "FAIL: $*"; exit 1; }
  . "$here/installed_products.sh"
  title="Quillbeck $version Setup"
  # The texts of the window titled $1 as window_look reads them, its picture left as $2.bmp;
  # nothing while no such window is up.
  look_at() { wine_in "Z:${look//\//\\}" "$1" "Z:${shots//\//\\}\\$2.bmp" 2>/dev/null | tr -d "\r" || true; }
  # Waits for the page that shows the words $2, leaves its picture as $1.bmp, and gives it the
  # keyboard; fails when another page stays up instead. Its words are left in $said.
  page() {
    said=""
    for _ in $(seq 120); do
      said=$(look_at "$title" "$1")
      grep -qF "$2" <<<"$said" && break
      sleep 0.5
    done
    grep -qF "$2" <<<"$said" || fail "the $1 page with \"$2\" did not come; shown: $said"
    echo "$1 page: $(tr "\n" "|" <<<"$said")"
    window=$(find_window "$title")
    [ -n "$window" ] || fail "no window titled $title"
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  }
  # msiexec on the package $2 (this one when none), /i unless $3 says /x; its log is $1.log.
  start_setup() {
    local package=${2:-$msi}
    wine_in msiexec "${3:-/i}" "Z:${package//\//\\}" /l*v "Z:${shots//\//\\}\\$1.log" &
    setup_pid=$!
  }
  # Fails unless the words $2 stand on the page $1 last looked at.
  says() { grep -qF "$2" <<<"$said" || fail "the $1 page does not say \"$2\": $said"; }
  # Fails when the words $2 stand on the page $1 last looked at.
  says_not() { ! grep -qF "$2" <<<"$said" || fail "the $1 page says \"$2\": $said"; }
  # The version of Quillbeck installed, as it wrote it down. Wine'"'"'s reg fails now and then
  # under load: it is asked again before an empty answer counts.
  shown() {
    local version=""
    for _ in 1 2 3 4 5; do
      version=$(key "HKLM\\Software\\Quillbeck" /v Version | sed -n "s/.*REG_SZ *//p")
      [ -n "$version" ] && break
      sleep 1
    done
    printf "%s" "$version"
  }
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
    shown=$(look_at "$title" progress)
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

  # The same package again repairs: its welcome page says so and offers Repair (the default),
  # and the last page says it was repaired. A file that went missing comes back.
  rm "$prefix/drive_c/Program Files/Quillbeck/quillbeck-cli.exe"
  start_setup repaired
  page repair-welcome "is installed on this computer already"
  says repair-welcome "Setup repairs it"
  says repair-welcome "Repair"
  says_not repair-welcome "Setup installs"
  xdotool key Return
  page repair-finish "Quillbeck $version is repaired"
  says_not repair-finish "is installed"
  xdotool key Return
  wait "$setup_pid" || fail "the repair by its pages ended with a failure"
  [ "$(pages_run repaired)" = "WelcomeDlg ProgressDlg ExitDialog " ] ||
    fail "repaired, the pages ran: $(pages_run repaired)"
  [ -f "$prefix/drive_c/Program Files/Quillbeck/quillbeck-cli.exe" ] || fail "the repair did not put quillbeck-cli.exe back"

  # The later version says which one it replaces, before and after.
  title="Quillbeck $later_version Setup"
  start_setup upgraded "$later"
  page upgrade-welcome "Welcome to Quillbeck $later_version"
  says upgrade-welcome "Setup replaces Quillbeck $version on this computer with Quillbeck $later_version"
  xdotool key Return
  page upgrade-finish "It replaced Quillbeck $version."
  says upgrade-finish "Quillbeck $later_version is installed"
  xdotool key Return
  wait "$setup_pid" || fail "the upgrade by its pages ended with a failure"
  [ "$(products)" = 1 ] && [ "$(shown)" = "$later_version" ] || fail "the upgrade left $(products) products, version $(shown)"

  # This one over the later one is refused before anything is begun, and says so: in the
  # refusal itself, which Wine shows in a box titled "Install Failed" where it goes on to no
  # page, and on the last page where it goes on to one.
  title="Quillbeck $version Setup"
  start_setup downgrade
  seen=none
  for _ in $(seq 120); do
    said=$(look_at "Install Failed" downgrade-box)
    if grep -qF "A later version" <<<"$said"; then seen=box; break; fi
    said=$(look_at "$title" downgrade)
    if grep -qF "was not installed" <<<"$said"; then seen=page; break; fi
    kill -0 "$setup_pid" 2>/dev/null || break
    sleep 0.5
  done
  echo "downgrade refusal ($seen): $(tr "\n" "|" <<<"$said")"
  case $seen in
    box)
      says downgrade "A later version of Quillbeck, $later_version, is installed on this computer"
      says downgrade "To go back to $version, remove Quillbeck $later_version first."
      window=$(find_window "Install Failed") ;;
    page)
      says downgrade "Quillbeck $version was not installed"
      says downgrade "A later version of Quillbeck, $later_version, is installed on this computer"
      says_not downgrade "undid what it had begun"
      window=$(find_window "$title") ;;
    *) fail "the refused downgrade said nothing of it: $said" ;;
  esac
  says downgrade "nothing was changed"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key Return
  # After the box, the last page where the installer goes on to one.
  if [ "$seen" = box ]; then
    for _ in $(seq 120); do
      kill -0 "$setup_pid" 2>/dev/null || break
      said=$(look_at "$title" downgrade)
      if grep -qF "Finish" <<<"$said"; then
        echo "downgrade page: $(tr "\n" "|" <<<"$said")"
        says downgrade "Quillbeck $version was not installed"
        says downgrade "A later version of Quillbeck, $later_version, is installed on this computer"
        says_not downgrade "undid what it had begun"
        window=$(find_window "$title")
        xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
        xdotool key Return
        break
      fi
      sleep 0.5
    done
  fi
  wait "$setup_pid" && fail "the refused downgrade ended as a success"
  [ "$(products)" = 1 ] && [ "$(shown)" = "$later_version" ] || fail "the refused downgrade changed what is installed: $(shown)"

  # The removal through its pages: progress and a last page that say so, and what was left.
  title="Quillbeck $later_version Setup"
  start_setup removed "$later" /x
  page remove-finish "Quillbeck $later_version was removed"
  says remove-finish "Left as they were: your logs"
  says_not remove-finish "is installed"
  says_not remove-finish "Start it from the Start menu"
  xdotool key Return
  wait "$setup_pid" || fail "the removal by its pages ended with a failure"
  [ "$(products)" = 0 ] || fail "the removal by its pages left Quillbeck installed"
  [ "$(pages_run removed)" = "ProgressDlg ExitDialog " ] || fail "removed, the pages ran: $(pages_run removed)"
  echo "the installer showed its pages in order and was worked by the keyboard"
'
