#!/usr/bin/env bash
# check_package.sh DEB SAMPLE_LOG: checks the Debian package as a user would meet it. lintian
# finds no error; its description reads as written; unpacked into a scratch folder, its quillbeck-cli rewrites a sample log; both
# programs are there in lower case with their manual pages; its
# desktop entry is valid; and once its type of file is installed into a scratch data folder, a
# Cabrillo log is typed as text/x-cabrillo, by its name in either case and by its first line,
# a comic book named .cbr stays one, and xdg-open opens a log with the package's quillbeck,
# with and without a desktop environment.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
deb=$(readlink -f "$1")
sample=$(readlink -f "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

lintian --fail-on error "$deb" 2>&1 | grep -v "root privileges is not recommended" || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || { echo "lintian found errors"; exit 1; }

# The description as a package manager shows it: no line of it begins with a stray ";".
if dpkg-deb -f "$deb" Description | grep -q '^ *;'; then
  echo "the package's description has a line beginning with ';'"; dpkg-deb -f "$deb" Description
  exit 1
fi

dpkg-deb -x "$deb" "$scratch/root"
mkdir "$scratch/logs"
cp "$sample" "$scratch/logs/sample.cbr"
(cd "$scratch" && "$scratch/root/usr/bin/quillbeck-cli" --serial logs/sample.cbr) |
  grep -qx "logs/sample.cbr: All sent control groups changed! (2 contact lines, serials 1 to 2)"
grep -q "^SOAPBOX: Sent control group change by Quillbeck " "$scratch/logs/sample.cbr"
[ ! -e "$scratch/logs/temp.txt" ] && [ ! -e "$scratch/temp.txt" ]
zcat "$scratch/root/usr/share/man/man1/quillbeck-cli.1.gz" | grep -q "^\.TH QUILLBECK-CLI 1"
# The window program, in lower case as Linux programs are, with a manual page of its own.
[ -x "$scratch/root/usr/bin/quillbeck" ] || { echo "no /usr/bin/quillbeck"; exit 1; }
[ ! -e "$scratch/root/usr/bin/Quillbeck" ] || { echo "/usr/bin/Quillbeck is still there"; exit 1; }
zcat "$scratch/root/usr/share/man/man1/quillbeck.1.gz" | grep -q "^\.TH QUILLBECK 1"

desktop-file-validate "$scratch/root/usr/share/applications/quillbeck.desktop"
# What software centres list: valid, launching the desktop entry, with this version's release.
metainfo="$scratch/root/usr/share/metainfo/org.example.quillbeck.metainfo.xml"
appstreamcli validate --no-net "$metainfo"
grep -q '<launchable type="desktop-id">quillbeck.desktop</launchable>' "$metainfo"
grep -q "<mediatype>text/x-cabrillo</mediatype>" "$metainfo"
version=$(dpkg-deb -f "$deb" Version)
grep -q "<release version=\"$version\"" "$metainfo" || { echo "no release $version in the metainfo"; exit 1; }
grep -qx "Exec=quillbeck %f" "$scratch/root/usr/share/applications/quillbeck.desktop"
grep -qx "MimeType=text/x-cabrillo;" "$scratch/root/usr/share/applications/quillbeck.desktop"

data="$scratch/root/usr/share"
XDG_DATA_DIRS="$data" update-mime-database "$data/mime"
printf 'START-OF-LOG: 3.0\r\nEND-OF-LOG:\r\n' > "$scratch/logs/contest.txt"
printf 'anything\r\n' > "$scratch/logs/UPPER.CBR"
for file in logs/sample.cbr logs/UPPER.CBR logs/contest.txt; do
  type=$(cd "$scratch" && XDG_DATA_HOME="$data" XDG_DATA_DIRS="$data" \
           gio info -a standard::content-type "$file" | sed -n 's/^ *standard::content-type: //p')
  [ "$type" = "text/x-cabrillo" ] || { echo "$file is typed as '$type'"; exit 1; }
done
# Among the system's own types, where comic books claim .cbr too: a log named .cbr is a log
# and opens with Quillbeck, a comic book (a RAR archive) named .cbr stays a comic book, for
# GLib, for xdg-mime without a desktop environment, and for File::MimeInfo.
update-desktop-database "$data/applications"
printf 'Rar!\x1a\x07\x00comic' > "$scratch/logs/comic.cbr"
typed() {
  local tool=$1 file=$2
  (cd "$scratch" && export XDG_DATA_HOME="$data" XDG_DATA_DIRS="$data:/usr/share" &&
   unset XDG_CURRENT_DESKTOP DESKTOP_SESSION &&
   case $tool in
     gio) gio info -a standard::content-type "$file" | sed -n 's/^ *standard::content-type: //p' ;;
     xdg-mime) xdg-mime query filetype "$file" ;;
     mimetype) mimetype --brief "$file" ;;
   esac)
}
for tool in gio xdg-mime mimetype; do
  [ "$(typed $tool logs/sample.cbr)" = "text/x-cabrillo" ] ||
    { echo "$tool types logs/sample.cbr as '$(typed $tool logs/sample.cbr)'"; exit 1; }
  [ "$(typed $tool logs/comic.cbr)" = "application/vnd.comicbook-rar" ] ||
    { echo "$tool types a comic book as '$(typed $tool logs/comic.cbr)'"; exit 1; }
done
opener=$(unset XDG_CURRENT_DESKTOP; XDG_DATA_HOME="$data" XDG_DATA_DIRS="$data:/usr/share" \
           xdg-mime query default text/x-cabrillo)
[ "$opener" = "quillbeck.desktop" ] || { echo "text/x-cabrillo opens with '$opener'"; exit 1; }
# Opened as a file manager or a mail program opens a file: xdg-open with no desktop
# environment (its own lookup through xdg-mime) and with GNOME's (through gio) starts the
# package's quillbeck with the log, and its window comes up.
opened_by_xdg_open() {
  local desktop=$1 log="$scratch/logs/sample.cbr"
  "$here/with_own_display.sh" env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION \
    PATH="$scratch/root/usr/bin:$PATH" XDG_DATA_HOME="$data" XDG_DATA_DIRS="$data:/usr/share" \
    ${desktop:+XDG_CURRENT_DESKTOP=$desktop} LOG="$log" bash -c '
      xdg-open "$LOG" >/dev/null 2>&1 &
      pid=
      for _ in $(seq 200); do
        pid=$(pgrep -n -f "(^|/)quillbeck $LOG\$" || true)
        [ -n "$pid" ] && break
        sleep 0.1
      done
      [ -n "$pid" ] || { echo "xdg-open started no quillbeck with the log"; exit 1; }
      timeout 30 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null ||
        { echo "quillbeck started by xdg-open showed no window"; kill "$pid"; exit 1; }
      kill "$pid"'
}
opened_by_xdg_open "" || { echo "(without a desktop environment)"; exit 1; }
opened_by_xdg_open GNOME || { echo "(with GNOME)"; exit 1; }
echo "package checked: $(basename "$deb")"
