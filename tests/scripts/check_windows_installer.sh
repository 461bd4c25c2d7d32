#!/usr/bin/env bash
# check_windows_installer.sh PREFIX MSI LATER_MSI: the installer under Wine, in a prefix of its
# own made afresh: a quiet install; the files, the Start-menu shortcut, the .cbr type, "Open
# with" for .log, and quillbeck-cli.exe on the PATH; a .cbr log opened through its type (as a
# double-click in Explorer opens it) comes up chosen and Change rewrites it; a later version
# replaces this one, this one is refused over it, the later one again repairs it, another build
# of the later one replaces it; a quiet
# uninstall leaves none of it; another program's .cbr default is left as it was.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
prefix=$1 msi=$2 later=$3
rm -rf "$prefix"
# The Wine server outlives the programs and holds the test's output open: it goes at the end,
# whatever the end.
work=$(mktemp -d)
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
"$here/prepare_wine_prefix.sh" "$prefix" >/dev/null 2>&1
. "$here/installed_products.sh"
fail() { echo "FAIL: $*"; exit 1; }
installed="$prefix/drive_c/Program Files/Quillbeck"
shortcut() { find "$prefix/drive_c" -ipath '*Start Menu/Programs/Quillbeck.lnk' | head -n 1; }
environment='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
# The PATH's value alone, byte for byte, from one reg query. Wine's reg is known to fail now and
# then under load: it is asked again, and a read that never works fails the test in its own
# words, never as an empty PATH. Run as "now=$(path_value) || exit 1".
path_value() {
  local answer attempt
  for attempt in 1 2 3 4 5; do
    if answer=$(wine_in reg query "$environment" /v PATH 2>&1); then
      printf '%s\n' "$answer" | tr -d '\r' | sed -n 's/^ *PATH *REG_[A-Z_]*SZ *//p'
      return 0
    fi
    sleep 1
  done
  fail "reg query of the PATH failed 5 times: $(printf '%s' "$answer" | tr -d '\r' | head -n 3)" >&2
}
# The default value of a key, or nothing when it has none.
default_of() { key "$1" /ve | grep 'REG_SZ' | grep -v '(value not set)' || true; }

# The icon's name in the package ends as its content does, or the shell may show no icon on
# the shortcut or in "Apps" (Windows' own validation, ICE50, warns so): in the Icon table, in
# ARPPRODUCTICON and on the shortcut.
# (msiinfo writes the Icon table's streams into a folder beside it: in the test's own folder.)
table() { (cd "$work" && msiinfo export "$msi" "$1") | tr -d '\r' | tail -n +4; }
[ "$(table Icon | cut -f1)" = QuillbeckIcon.ico ] || fail "the icon's name is '$(table Icon | cut -f1)', not QuillbeckIcon.ico"
table Property | grep -qx $'ARPPRODUCTICON\tQuillbeckIcon.ico' || fail "ARPPRODUCTICON does not name QuillbeckIcon.ico"
[ "$(table Shortcut | cut -f9)" = QuillbeckIcon.ico ] || fail "the shortcut's icon is '$(table Shortcut | cut -f9)'"

log_default_before=$(default_of 'HKCR\.log')
[ -z "$(key 'HKCR\.cbr')" ] || fail "the fresh prefix already has a .cbr type"
path_before=$(path_value) || exit 1
wine_in msiexec /i "Z:${msi//\//\\}" /qn || fail "msiexec /i"
for file in Quillbeck.exe quillbeck-cli.exe README.txt Quillbeck.ico; do
  [ -f "$installed/$file" ] || fail "no $file in Program Files\\Quillbeck"
done
[ "$(products)" = 1 ] || fail "not registered once as installed: $(products)"
# "Programs and Features": where the program is, and Uninstall alone (no Change, no Repair).
entry=$(key 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s)
grep -qE 'InstallLocation +REG_SZ +C:\\Program Files\\Quillbeck\\$' <<<"$entry" ||
  fail "no InstallLocation in the uninstall entry"
grep -qE 'NoModify +REG_DWORD +0x1$' <<<"$entry" || fail "the uninstall entry offers Change"
grep -qE 'NoRepair +REG_DWORD +0x1$' <<<"$entry" || fail "the uninstall entry offers Repair"
# "Open with" lists the program as Quillbeck.
key 'HKCR\Applications\Quillbeck.exe' /v FriendlyAppName | grep -qE 'REG_SZ +Quillbeck$' ||
  fail "no FriendlyAppName for Open with"
grep -q $'\r$' "$installed/README.txt" || fail "README.txt has no CR LF line ends"
# It says, as README.md does, that .cbr goes to Quillbeck only where no other program has it.
tr -d '\r' <"$installed/README.txt" | tr '\n' ' ' | grep -q 'on a double-click where no other program opens them already' ||
  fail "README.txt does not say that .cbr is taken only where no other program has it"
# The exit codes as quillbeck-cli's help gives them, and --finish where a stopped run is told.
readme=$(tr -d '\r' <"$installed/README.txt" | tr '\n' ' ' | tr -s ' ')
for code in "0 when every log was rewritten" "1 when any failed" "2 for a usage error" \
            "130 when stopped by Ctrl-C or the system"; do
  grep -qF "$code" <<<"$readme" || fail "README.txt does not give the exit code '$code'"
done
grep -qF 'quillbeck-cli --finish' <<<"$readme" || fail "README.txt does not name --finish"
[ -n "$(shortcut)" ] || fail "no Start-menu shortcut Quillbeck"
# The shortcut shows the icon drawn at every size, not the program's own 32-pixel one.
LC_ALL=C tr -d '\000' < "$(shortcut)" | grep -aq 'QuillbeckIcon' || fail "the shortcut has no icon of its own"
key 'HKCR\.cbr' /ve | grep -q 'REG_SZ *Quillbeck.CabrilloLog$' || fail ".cbr is not Quillbeck's"
key 'HKCR\Quillbeck.CabrilloLog\shell\open\command' /ve |
  grep -qF '"C:\Program Files\Quillbeck\Quillbeck.exe" "%1"' || fail "no Open command"
key 'HKCR\Quillbeck.CabrilloLog\DefaultIcon' /ve |
  grep -qF '"C:\Program Files\Quillbeck\Quillbeck.ico",0' || fail "no icon for the type"
key 'HKCR\.log\OpenWithProgids' | grep -q 'Quillbeck.CabrilloLog' || fail ".log has no Open with"
[ "$(default_of 'HKCR\.log')" = "$log_default_before" ] || fail ".log was taken over"
# The old PATH with the program's folder, and nothing else changed.
path_now=$(path_value) || exit 1
[ "$path_now" = "C:\Program Files\Quillbeck\;$path_before" ] ||
  fail "the PATH is not the old one with the program's folder: '$path_now'"
# A new command prompt finds the program by its name alone.
wine_in cmd /c "quillbeck-cli --version" | tr -d '\r' | grep -q '^quillbeck-cli ' ||
  fail "quillbeck-cli not found through the PATH"

mkdir "$work/Contest Logs"
printf 'START-OF-LOG: 3.0\r\nQSO: 14000 CW 2003-01-01 0000 N0CALL 599 001 N1CALL 599 002\r\nEND-OF-LOG:\r\n' \
  > "$work/Contest Logs/weekend.cbr"
export work prefix here
# Wine's desktop, started without a display by the steps above, would hold every window.
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
WINEPREFIX="$prefix" wineserver -w
"$here/with_own_display.sh" bash -c '
  set -euo pipefail
  # As Explorer does: the shell looks up the type and runs its Open command. (start takes a
  # first argument in quotes for a title, so the name goes as a Unix one.)
  "$here/run_under_wine.sh" "$prefix" start /unix "$work/Contest Logs/weekend.cbr"
  FIND_SECONDS=30
  . "$here/quillbeck_window_under_wine.sh"
  attach_to_quillbeck || { echo "FAIL: opening the .cbr started no Quillbeck window"; exit 1; }
  press_change
  close_box Komunikat || { echo "FAIL: Change on the opened log showed no Komunikat box"; exit 1; }
  press_exit
  gone Quillbeck || { echo "FAIL: the window did not close on Exit"; exit 1; }
'
grep -q "N0CALL 599    1 N1CALL" "$work/Contest Logs/weekend.cbr" || fail "the opened log was not rewritten"
[ ! -e "$work/Contest Logs/temp.txt" ] || fail "temp.txt left beside the opened log"

# The installed version, as "Programs and Features" shows it.
shown_version() { key 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s |
  sed -n 's/^ *DisplayVersion *REG_SZ *//p'; }
this_version=$(shown_version)
wine_in msiexec /i "Z:${later//\//\\}" /qn || fail "msiexec /i of the later version"
[ "$(products)" = 1 ] || fail "the later version did not replace this one: $(products) installed"
[ -f "$installed/Quillbeck.exe" ] || fail "the later version left no Quillbeck.exe"
later_version=$(shown_version)
[ "$later_version" != "$this_version" ] || fail "the later version shows as $this_version too"
key 'HKCR\.cbr' /ve | grep -q 'REG_SZ *Quillbeck.CabrilloLog$' || fail ".cbr lost its default in the upgrade"
# An earlier version is refused over a later one: the installer finds the later one and its
# launch condition fails the install, 1603 (which a Unix exit status keeps as 1603 % 256).
# (Under /qn Wine writes the condition's message nowhere, so it is not looked for.)
status=0
wine_in msiexec /i "Z:${msi//\//\\}" /qn /l*v "Z:${work//\//\\}\\downgrade.log" || status=$?
[ "$status" = $((1603 % 256)) ] || fail "the earlier version over the later one ended with $status, not 1603"
grep -aq '^Property(S): WIX_DOWNGRADE_DETECTED = {' "$work/downgrade.log" ||
  fail "the refused downgrade was not for the newer version"
[ "$(products)" = 1 ] && [ "$(shown_version)" = "$later_version" ] ||
  fail "the refused downgrade changed what is installed: $(shown_version)"
# The same package again is a repair: a file that went missing comes back. (Wine puts it back
# even without being asked to reinstall; Windows does only when asked, so the log must show
# that the package asked.)
rm "$installed/quillbeck-cli.exe"
wine_in msiexec /i "Z:${later//\//\\}" /qn /l*v "Z:${work//\//\\}\\again.log" ||
  fail "msiexec /i of the installed version again"
grep -aq '^Property(S): REINSTALL = ALL' "$work/again.log" || fail "installing the same version again asked for no repair"
[ -f "$installed/quillbeck-cli.exe" ] || fail "installing the same version again repaired nothing"
[ "$(products)" = 1 ] && [ "$(shown_version)" = "$later_version" ] ||
  fail "installing the same version again changed what is installed: $(shown_version)"
# Another build of the same version (the product code and the package code of a new build)
# replaces the installed one instead of going beside it.
rebuilt="$work/rebuilt.msi"
cp "$later" "$rebuilt"
new_guid() { tr 'a-f' 'A-F' </proc/sys/kernel/random/uuid; }
product_code=$(new_guid)
msibuild "$rebuilt" -q "DELETE FROM \`Property\` WHERE \`Property\` = 'ProductCode'" ||
  fail "msibuild could not take the product code out"
msibuild "$rebuilt" -q "INSERT INTO \`Property\` (\`Property\`, \`Value\`) VALUES ('ProductCode', '{$product_code}')" ||
  fail "msibuild could not give the rebuilt package its product code"
msibuild "$rebuilt" -s "Quillbeck" "Quillbeck" "x64;1033" "{$(new_guid)}" ||
  fail "msibuild could not give the rebuilt package its package code"
wine_in msiexec /i "Z:${rebuilt//\//\\}" /qn || fail "msiexec /i of another build of the same version"
[ "$(products)" = 1 ] || fail "another build of the same version went beside it: $(products) installed"
key 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | grep -qi "{$product_code}" ||
  fail "another build of the same version is not the one installed"
[ "$(shown_version)" = "$later_version" ] || fail "another build shows as $(shown_version)"
[ -f "$installed/quillbeck-cli.exe" ] || fail "another build left no quillbeck-cli.exe"
wine_in msiexec /x "Z:${rebuilt//\//\\}" /qn || fail "msiexec /x"

[ ! -e "$installed" ] || fail "Program Files\\Quillbeck is still there: $(ls "$installed")"
[ -z "$(shortcut)" ] || fail "the shortcut is still there"
[ -z "$(key 'HKCR\Quillbeck.CabrilloLog')" ] || fail "the file type is still there"
[ -z "$(key 'HKCR\.cbr')" ] || fail ".cbr is still there: $(key 'HKCR\.cbr' /s)"
key 'HKCR\.log\OpenWithProgids' | grep -q Quillbeck && fail ".log still offers Quillbeck"
[ -z "$(key 'HKCR\Applications\Quillbeck.exe')" ] || fail "Applications\\Quillbeck.exe is still there"
path_now=$(path_value) || exit 1
grep -qF 'Quillbeck' <<<"$path_now" && fail "the PATH still holds Quillbeck: '$path_now'"
[ "$path_now" = "$path_before" ] || fail "the PATH is not as it was: '$path_now' for '$path_before'"
[ "$(products)" = 0 ] || fail "still registered as installed"
# A PATH that ends with ";" comes back as it was too; and where another program opens .cbr
# files, it still does after install and uninstall, with Quillbeck only offered meanwhile.
wine_in reg add "$environment" /v PATH /t REG_EXPAND_SZ /d 'C:\windows\system32;C:\tools;' /f >/dev/null 2>&1
wine_in reg add 'HKLM\Software\Classes\.cbr' /ve /d OtherLogger.Log /f >/dev/null 2>&1
wine_in msiexec /i "Z:${msi//\//\\}" /qn || fail "msiexec /i with a PATH ending in ;"
path_now=$(path_value) || exit 1
[ "$path_now" = 'C:\Program Files\Quillbeck\;C:\windows\system32;C:\tools;' ] ||
  fail "the PATH ending in ; became '$path_now'"
key 'HKCR\.cbr' /ve | grep -q 'REG_SZ *OtherLogger.Log$' || fail "the install took over .cbr: $(key 'HKCR\.cbr' /ve)"
key 'HKCR\.cbr\OpenWithProgids' | grep -q 'Quillbeck.CabrilloLog' || fail ".cbr has no Open with beside the other program"
wine_in msiexec /x "Z:${msi//\//\\}" /qn || fail "msiexec /x with a PATH ending in ;"
path_now=$(path_value) || exit 1
[ "$path_now" = 'C:\windows\system32;C:\tools;' ] ||
  fail "the PATH ending in ; is not as it was: '$path_now'"
key 'HKCR\.cbr' /ve | grep -q 'REG_SZ *OtherLogger.Log$' || fail "the uninstall took the other program's .cbr default"
key 'HKCR\.cbr' /s | grep -q Quillbeck && fail ".cbr still offers Quillbeck"
echo "installed, opened a log through its type, upgraded and uninstalled"
