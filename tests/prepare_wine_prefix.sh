#!/bin/sh
# prepare_wine_prefix.sh PREFIX: sets up the Wine prefix the Windows tests run in, once,
# before them. Its windows are left unmanaged: the test display has no window manager, and Wine
# would otherwise wait two seconds for one each time a window is hidden.
set -eu
here=$(dirname "$0")
"$here/run_under_wine.sh" "$1" wineboot --init
"$here/run_under_wine.sh" "$1" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
WINEPREFIX="$1" wineserver -w
