#!/bin/sh
# Installs into a temporary prefix and checks what the desktop needs: the program, its menu entry,
# metainfo, icons and manual page, each valid by the tools that read them, and a window whose class
# is the one the menu entry names.
# Usage: install-check.sh <work folder> <cmake> <build folder>
set -eu
work=$1 cmake=$2 build=$3
id=se.bexmark.RalloVimsa
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

test -x "$prefix/bin/rallo-vimsa"
for size in 32 48 64 128 256; do
  test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$id.svg"
for f in LICENSE README.md data-file.md; do test -s "$prefix/share/doc/rallo-vimsa/$f"; done

desktop=$prefix/share/applications/$id.desktop
desktop-file-validate "$desktop"
grep -qx "Icon=$id" "$desktop"
appstreamcli validate --no-net --strict "$prefix/share/metainfo/$id.metainfo.xml"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml"

# The journal's file type: the MIME database takes it without a word, a journal is of that type by
# its name and by its first line, the menu entry takes a file and opens that type, and a double-click
# (gio open) starts the installed program on the journal.
type=application/x-rallo-vimsa-journal
grep -qx "Exec=rallo-vimsa %f" "$desktop"
grep -qx "MimeType=$type;" "$desktop"
grep -q "<mediatype>$type</mediatype>" "$prefix/share/metainfo/$id.metainfo.xml"
xmllint --noout "$prefix/share/mime/packages/$id.xml"
desk() {
  PATH=$prefix/bin:$PATH XDG_DATA_DIRS=$prefix/share:/usr/share XDG_DATA_HOME=$work/home/.local/share \
    XDG_CONFIG_HOME=$work/home/.config HOME=$work/home "$@"
}
mimeout=$(desk update-mime-database "$prefix/share/mime" 2>&1)
[ -z "$mimeout" ] || { echo "update-mime-database: $mimeout" >&2; exit 1; }
desk update-desktop-database "$prefix/share/applications"
mkdir -p "$work/journals"
printf "'Source file for Rallo Vimsa\r\n'Do not change this file unless absolutely sure.\r\n2026-05-20     40 Home-Office\r\n" \
  > "$work/journals/car.rvk"
cp "$work/journals/car.rvk" "$work/journals/no-extension"
for file in car.rvk no-extension; do
  found=$(desk gio info -a standard::content-type "$work/journals/$file" | sed -n 's/.*standard::content-type: //p')
  [ "$found" = "$type" ] || { echo "$file is of type $found" >&2; exit 1; }
done
desk gio mime "$type" | grep -q "^Default application for .*$type.*: $id.desktop" \
  || { echo "not the default for $type:" >&2; desk gio mime "$type" >&2; exit 1; }
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
desk env XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen gio open "$work/journals/car.rvk"
for i in $(seq 1 300); do
  [ -s "$work/journals/car.rvk.lock" ] && break
  sleep 0.1
done
opened=$(head -n 1 "$work/journals/car.rvk.lock" 2>/dev/null || true)
[ -n "$opened" ] || { echo "gio open did not start the program on the journal" >&2; exit 1; }
kill "$opened"
# Gone before the next start, which would otherwise hand itself over to it.
for i in $(seq 1 300); do
  kill -0 "$opened" 2>/dev/null || break
  sleep 0.1
done

# The manual page renders without a warning and names every file the README lists.
warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/rallo-vimsa.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "man page: $warnings" >&2; exit 1; }
page=$(MANWIDTH=200 man -l "$prefix/share/man/man1/rallo-vimsa.1.gz" 2>/dev/null)
for file in datasource.rvk datasource.rvk.lock backups Rallo.ini .recovery; do
  echo "$page" | grep -q -- "$file" || { echo "man page lacks $file" >&2; exit 1; }
done

# The window of the installed program carries the class that StartupWMClass names, so that the
# desktop ties the window to its menu entry.
class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$class" ]
mkdir -p "$work/home"
windows=$(HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  QT_QPA_PLATFORM=xcb xvfb-run -a sh -c '"$1" & pid=$!
    for i in $(seq 1 300); do
      xwininfo -root -tree | grep -q "(\"rallo-vimsa\" " && break
      sleep 0.1
    done
    xwininfo -root -tree
    kill $pid; wait $pid || true' sh "$prefix/bin/rallo-vimsa")
echo "$windows" | grep -q "(\"rallo-vimsa\" \"$class\")" || {
  echo "no window of class $class:" >&2
  echo "$windows" >&2
  exit 1
}
