#!/bin/sh
# Regenerates docs/main_window.png, the README's picture of the main window: starts the program
# on a private X server (it picks a free display itself) in a fresh settings folder, with the
# marking Cabinet.lqcx of this folder open, and writes the main window's picture once it no
# longer changes. Every wait is bounded; the server and the program end with the script.
#   tools/screenshots/main_window.sh [picture]      (the program: $PTL, else build/ptl)
# SHOT_LANGUAGE=de shows the German texts, SHOT_DOCUMENT= (empty) starts without the marking,
# SHOT_SCREEN sets the screen's size (1280x1024 unless told); SHOT_ACTION and SHOT_CROP below.
# SHOT_FOLDERS=new shows the folders of a new user (the work folder and the libraries the program
# makes and ships, the marking opened from the home folder) in place of a project folder that
# holds the marking.
# The picture is the screen where the window lies, with the program's dialogs over it.
# Needs Xvfb, xdotool, xwd (x11-apps) and ImageMagick's convert.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
ptl=${PTL:-$top/build/ptl}
picture=${1:-$top/docs/main_window.png}
language=${SHOT_LANGUAGE:-en}
document=${SHOT_DOCUMENT-Cabinet.lqcx}
screen=${SHOT_SCREEN:-1280x1024}
folders=${SHOT_FOLDERS:-project}
case $language in
  en) language_id=000007d0 ;;
  de) language_id=000003e8 ;;
  *) echo "no language $language (en or de)" >&2; exit 1 ;;
esac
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

Xvfb -displayfd 3 -nolisten tcp -screen 0 ${screen}x24 3>"$work/display" 2>/dev/null &
server=$!
until_true test -s "$work/display" || { echo "the X server did not start" >&2; exit 1; }
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

mkdir -m 700 "$work/run" "$work/config" "$work/data" "$work/home"
mkdir -p "$work/config/ptl"
case $folders in
  # The explorer shows a project folder of the marking alone and empty libraries, not this
  # machine's folders.
  project)
    mkdir -p "$work/home/Projects" "$work/home/Library"
    documents=$work/home/Projects
    cat >"$work/config/ptl/registry.txt" <<SETTINGS
[Software\\Kelvarin Zuzevevuz\\Orvandel\\4.0\\Path]
"WorkDir"="$work/home/Projects"
"SysTemplateDir"="$work/home/Library"
"UsrTemplateDir"="$work/home/Library"
SETTINGS
    ;;
  # The settings name no folder: the program takes its own.
  new) documents=$work/home ;;
  *) echo "no folders $folders (project or new)" >&2; exit 1 ;;
esac
[ -z "$document" ] || cp "$here/$document" "$documents/$document"
cat >>"$work/config/ptl/registry.txt" <<SETTINGS
[Software\\Kelvarin Zuzevevuz\\Orvandel\\4.0\\Options]
"Language"=dword:$language_id
SETTINGS
(cd "$work/home" &&
  exec env XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    HOME="$work/home" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
    "$ptl" ${document:+"$documents/$document"}) &
program=$!

# The main window's caption names the open document.
caption='^VELK MARQWELL'
[ -z "$document" ] || caption="$caption - \\[$(printf '%s' "$document" | sed 's/\./\\./g')\\]"
find_window() {
  window=$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | head -n 1)
  [ -n "$window" ]
}
until_true find_window || { echo "the main window did not appear" >&2; exit 1; }

# A text of the language the program shows, by its key.
text_of() {
  sed -n "s|.*<text id=\"$1\">\([^<]*\)</text>.*|\1|p" "$top/data/languages/lqs_$language.lng"
}
# Whether a shown window's caption matches the pattern; the first such window.
find_dialog() {
  dialog=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
  [ -n "$dialog" ]
}
named_document() { xdotool getwindowname "$window" | grep -q ' - \['; }
# The number of the program's shown windows, its menus among them.
shown() { xdotool search --onlyvisible --classname '^ptl$' 2>/dev/null | wc -l; }
menu_opened() { [ "$(shown)" -gt "$before" ]; }

# What the user does before the picture. Keys go to the window given, which gets the keyboard
# first: while a dialog is open, the main window takes no keys.
keys() {
  target=$1
  shift
  xdotool windowfocus --sync "$target" && xdotool key --clearmodifiers --delay 30 "$@"
}
case ${SHOT_ACTION:-} in
  "") ;;
  # edit-text gives the drawing the keyboard with a click, makes its first element the current
  # one with Tab and opens the element's pop-up menu with the menu key, whose third item starts
  # the text editing.
  edit-text)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2)) click 1
    sleep 0.5
    keys "$window" Tab Menu && sleep 0.5 && keys "$window" Down Down Down Return ;;
  # new-strip chooses File > New continuous strip (Alt and Down open the File menu on its first
  # item, the fifth is the strip), and in the dialog, whose keyboard starts on Apply, goes with
  # Tab past Close, the series, the strip width, the trailing length and its box to the
  # terminals, types 8 of them and applies with Return: the strip shows behind the dialog,
  # which stays open for the next block.
  new-strip)
    before=$(shown)
    keys "$window" alt Down
    until_true menu_opened || { echo "the File menu did not open" >&2; exit 1; }
    xdotool key --clearmodifiers --delay 30 Down Down Down Down Return
    title=$(text_of IDS_DLG_STRIP_Title)
    until_true find_dialog "^$title\$" || { echo "no dialog $title" >&2; exit 1; }
    keys "$dialog" Tab Tab Tab Tab Tab Tab 8 Return
    until_true named_document || { echo "the strip did not open" >&2; exit 1; } ;;
  *) echo "no action $SHOT_ACTION" >&2; exit 1 ;;
esac
sleep 1

# The picture once two captures a little apart are the same: the window has painted. -screen
# reads the window's part of the screen: read through the window itself, the parts that another
# window of the program (a dialog) covers come out black.
stable() {
  xwd -id "$window" -screen -silent >"$work/next.xwd" || return 1
  if [ -f "$work/last.xwd" ] && cmp -s "$work/last.xwd" "$work/next.xwd"; then
    return 0
  fi
  mv "$work/next.xwd" "$work/last.xwd"
  return 1
}
until_true stable || { echo "the window did not settle" >&2; exit 1; }
mkdir -p "$(dirname "$picture")"
# Without the time stamps ImageMagick adds, the same window gives the same file.
# SHOT_CROP (a geometry such as 640x240+0+0) keeps a part of the window.
convert "xwd:$work/last.xwd" ${SHOT_CROP:+-crop "$SHOT_CROP" +repage} -strip "png:$picture"
echo "wrote $picture"
