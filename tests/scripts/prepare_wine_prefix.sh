#!/bin/sh
# prepare_wine_prefix.sh PREFIX [DPI]: sets up a Wine prefix the Windows tests run in, once,
# before them, with the screen at DPI pixels per inch (96 unless given). Its windows are left
# unmanaged: the test display has no window manager, and Wine would otherwise wait two seconds
# for one each time a window is hidden.
set -eu
here=$(dirname "$0")
"$here/run_under_wine.sh" "$1" wineboot --init
"$here/run_under_wine.sh" "$1" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
if [ -n "${2:-}" ]; then
  "$here/run_under_wine.sh" "$1" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$2" /f
fi
WINEPREFIX="$1" wineserver -w
