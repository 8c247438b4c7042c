#!/bin/sh
# Regenerates docs/main_window.png, the README's picture of the main window: starts the program
# on a private X server (it picks a free display itself) in a fresh settings folder, with the
# marking Cabinet.lqcx of this folder open, and writes the main window's picture once it no
# longer changes. Every wait is bounded; the server and the program end with the script.
#   tools/screenshots/main_window.sh [picture]      (the program: $PTL, else build/ptl)
# Needs Xvfb, xdotool, xwd (x11-apps) and ImageMagick's convert.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
ptl=${PTL:-$top/build/ptl}
picture=${1:-$top/docs/main_window.png}
[ -x "$ptl" ] || { echo "no program at $ptl (./build.sh build makes it)" >&2; exit 1; }

work=$(mktemp -d)
server="" program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Polls a command up to 30 s.
until_true() {
  i=0
  until "$@"; do
    i=$((i + 1))
    [ $i -lt 300 ] || return 1
    sleep 0.1
  done
}

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>/dev/null &
server=$!
until_true test -s "$work/display" || { echo "the X server did not start" >&2; exit 1; }
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

mkdir -m 700 "$work/run" "$work/config" "$work/data" "$work/home"
# The explorer shows a project folder of the marking alone and empty libraries, not this
# machine's folders.
mkdir -p "$work/home/Projects" "$work/home/Library" "$work/config/ptl"
cp "$here/Cabinet.lqcx" "$work/home/Projects/Cabinet.lqcx"
cat >"$work/config/ptl/registry.txt" <<SETTINGS
[Software\\Kelvarin Zuzevevuz\\Orvandel\\4.0\\Path]
"WorkDir"="$work/home/Projects"
"SysTemplateDir"="$work/home/Library"
"UsrTemplateDir"="$work/home/Library"
SETTINGS
(cd "$work/home" &&
  exec env XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    HOME="$work/home" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 "$ptl" "$work/home/Projects/Cabinet.lqcx") &
program=$!

find_window() {
  window=$(xdotool search --onlyvisible --name '^VELK MARQWELL - \[Cabinet\.lqcx\]' 2>/dev/null | head -n 1)
  [ -n "$window" ]
}
until_true find_window || { echo "the main window with the marking did not appear" >&2; exit 1; }

# The picture once two captures a little apart are the same: the window has painted.
stable() {
  xwd -id "$window" -silent >"$work/next.xwd" || return 1
  if [ -f "$work/last.xwd" ] && cmp -s "$work/last.xwd" "$work/next.xwd"; then
    return 0
  fi
  mv "$work/next.xwd" "$work/last.xwd"
  return 1
}
until_true stable || { echo "the window did not settle" >&2; exit 1; }
mkdir -p "$(dirname "$picture")"
convert "xwd:$work/last.xwd" "png:$picture"
echo "wrote $picture"
