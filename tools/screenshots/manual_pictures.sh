#!/bin/sh
# Regenerates the pictures of the user manual, docs/manual/pictures/<name>_<language>.png, in
# English and in German, taken by main_window.sh on a smaller screen so that the window's texts
# stay legible on the page, with the folders a new user has: the main window with the marking
# Cabinet.lqcx open (marking), and
# its upper left part while the first element's text is edited (edit_text), and the middle of a
# new window's drawing and its properties once a continuous strip of 8 terminals is made, with
# the dialog that made it still open (new_strip).
#   tools/screenshots/manual_pictures.sh      (the program: $PTL, else build/ptl)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
pictures=$(cd "$here/../.." && pwd)/docs/manual/pictures
mkdir -p "$pictures"
for language in en de; do
  SHOT_LANGUAGE=$language SHOT_FOLDERS=new SHOT_SCREEN=1024x768 \
    "$here/main_window.sh" "$pictures/marking_$language.png"
  SHOT_LANGUAGE=$language SHOT_FOLDERS=new SHOT_SCREEN=1024x768 SHOT_ACTION=edit-text SHOT_CROP=640x240+0+0 \
    "$here/main_window.sh" "$pictures/edit_text_$language.png"
  SHOT_LANGUAGE=$language SHOT_FOLDERS=new SHOT_SCREEN=1024x768 SHOT_DOCUMENT= SHOT_ACTION=new-strip \
    SHOT_CROP=664x420+260+50 "$here/main_window.sh" "$pictures/new_strip_$language.png"
done
