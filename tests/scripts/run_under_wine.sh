#!/bin/sh
# run_under_wine.sh PREFIX PROGRAM [ARGS...]: runs a cross-built Windows program under Wine,
# with the Wine prefix PREFIX (kept inside the build folder, never in the user's home).
#
# Wine keeps the read-only attribute as a file mode, and root passes over file modes, so under
# root the attribute would not bind. Windows holds administrators to it; so as root the program
# runs without the two capabilities that pass over file modes, and is held to them as the
# owner of its files.
set -eu
export WINEPREFIX="$1"
shift
export WINEDEBUG=-all
# No offer to install .NET or a browser engine, and no menu entries in the user's home.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine makes the Unix names of Windows files in the locale's encoding: in one that is not UTF-8
# (LANG unset, the POSIX locale of su - and bare ssh sessions) a name outside ASCII cannot be
# made at all, and the tests make such names. C.UTF-8 is in every glibc.
case "$(locale charmap 2>/dev/null)" in
  UTF-8) ;;
  *) export LC_ALL=C.UTF-8 ;;
esac
if [ "$(id -u)" = 0 ]; then
  exec setpriv --bounding-set -dac_override,-dac_read_search -- wine "$@"
fi
exec wine "$@"
