#!/usr/bin/env bash
# Masked passwords on a real X display (Xvfb and openbox), with the default settings: the
# opened safe's password shows as dots, Copy PASSWORD still puts the password itself on the
# clipboard (read with xclip), the eye beside it and Ctrl+H reveal it and mask it again, and
# the account dialog masks its password with an eye of its own and Ctrl+H. A new account's
# Generate fills the password field (as dots) and opens the generator's popup, a window of
# its own just below the button. What the field draws is compared between the states; the
# screenshots stay for the eye to see.
#
# Usage: tests/display/masking_test.sh [build folder]   (default: build/)
# The screenshots are kept in <build folder>/display/: masked-main.png, masked-revealed.png,
# masked-account-dialog.png, masked-account-dialog-revealed.png and generator-popup.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

# shellcheck source=tests/display/display_lib.sh
source "$root/tests/display/display_lib.sh"

password="Masked-Pa55"

# Writes what window $1 draws in the rectangle $2 (WxH+X+Y) to the picture $3.
field_picture() {
  import -window "$1" "$work/window.png"
  convert "$work/window.png" -crop "$2" +repage "$3"
}

make_display_safe "$password"
start_program
open_display_safe
# The password's text: 264, 77, 278 x 20 (anchored to the top), without the eye at its right end.
field="258x20+264+77"

echo "== the main window"
import -window "$main" "$shots/masked-main.png"
field_picture "$main" "$field" "$work/masked.png"
copy_password
[ "$(selection_text clipboard)" = "$password" ] ||
  fail "Copy PASSWORD did not put the password itself on the clipboard"
echo "  Copy PASSWORD copies the password itself"

xdotool mousemove --window "$main" $((264 + 278 - 10)) 87 click 1  # the eye
sleep 0.3
import -window "$main" "$shots/masked-revealed.png"
field_picture "$main" "$field" "$work/revealed.png"
[ "$(differing "$work/masked.png" "$work/revealed.png")" -gt 20 ] || fail "the eye revealed nothing"
echo "  the eye reveals the password"
xdotool windowactivate --sync "$main" key --clearmodifiers ctrl+h
sleep 0.3
field_picture "$main" "$field" "$work/again.png"
[ "$(differing "$work/masked.png" "$work/again.png")" -eq 0 ] || fail "Ctrl+H did not mask it again"
xdotool key --clearmodifiers ctrl+h
sleep 0.3
field_picture "$main" "$field" "$work/again.png"
[ "$(differing "$work/revealed.png" "$work/again.png")" -eq 0 ] || fail "Ctrl+H did not reveal it"
echo "  Ctrl+H masks it and reveals it"

echo "== the account dialog"
dialog=$(open_from_safe 146 "Edit account information")
# Inside the password field (73, 77, 288 x 21), without its eye and its frame, which the
# focus colours.
dialog_field="250x13+76+81"
import -window "$dialog" "$shots/masked-account-dialog.png"
field_picture "$dialog" "$dialog_field" "$work/dialog-masked.png"
xdotool key --clearmodifiers ctrl+h
sleep 0.3
import -window "$dialog" "$shots/masked-account-dialog-revealed.png"
field_picture "$dialog" "$dialog_field" "$work/dialog-revealed.png"
[ "$(differing "$work/dialog-masked.png" "$work/dialog-revealed.png")" -gt 20 ] ||
  fail "Ctrl+H revealed nothing in the account dialog"
xdotool mousemove --window "$dialog" $((73 + 288 - 11)) 87 click 1  # its eye
sleep 0.3
field_picture "$dialog" "$dialog_field" "$work/dialog-again.png"
# (The click leaves the text cursor in the field.)
[ "$(differing "$work/dialog-masked.png" "$work/dialog-again.png")" -lt 20 ] ||
  fail "the dialog's eye did not mask the password again"
echo "  Ctrl+H and the dialog's own eye reveal and mask its password"
xdotool key --clearmodifiers Escape
sleep 0.5

echo "== the generator's popup over a new account's dialog"
dialog=$(open_from_safe 77 "Add a new account to the safe")
field_picture "$dialog" "$dialog_field" "$work/new-empty.png"
import -window root "$work/screen-before.png"
# "Generate" beside the password field: 365, 77, 60 x 21; its popup opens just below it.
xdotool mousemove --window "$dialog" $((365 + 60 / 2)) $((77 + 21 / 2)) click 1
sleep 0.5
import -window root "$work/screen-popup.png"
field_picture "$dialog" "$dialog_field" "$work/new-filled.png"
# The field shows the generated password as dots: its pixels differ from the empty field's.
[ "$(differing "$work/new-empty.png" "$work/new-filled.png")" -gt 20 ] ||
  fail "Generate left the password field empty"
echo "  Generate filled the password field"
# Where the dialog lies on the screen, without its frame.
read -r X Y WIDTH HEIGHT < <(xwininfo -id "$dialog" |
  awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
       /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}')
# The popup: a window of its own on the screen whose corner lies just below Generate's.
read -r popup pw ph px py < <(xwininfo -root -children |
  awk -v x=$((X + 365)) -v y=$((Y + 77 + 21)) '
    match($0, /[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+  /) {
      split(substr($0, RSTART, RLENGTH - 2), g, /[x+]/)
      if (g[1] > 100 && g[2] > 100 && (g[3] - x) ^ 2 <= 4 && (g[4] - y) ^ 2 <= 4) {
        print $1, g[1], g[2], g[3], g[4]
        exit
      }
    }') || true
[ -n "${popup:-}" ] || fail "no popup window below Generate"
convert "$work/screen-before.png" -crop "${pw}x${ph}+$px+$py" +repage "$work/under-popup.png"
convert "$work/screen-popup.png" -crop "${pw}x${ph}+$px+$py" +repage "$work/popup.png"
drawn=$(differing "$work/under-popup.png" "$work/popup.png")
[ "$drawn" -gt $((pw * ph / 4)) ] || fail "the popup draws nothing ($drawn pixels changed)"
echo "  the popup ${pw}x$ph is drawn below Generate ($drawn pixels changed)"
# The screenshot: the dialog with its title bar (20 pixels above it) and the popup.
left=$((X - 2)) top=$((Y - 22))
right=$((px + pw > X + WIDTH ? px + pw : X + WIDTH))
bottom=$((py + ph > Y + HEIGHT ? py + ph : Y + HEIGHT))
convert "$work/screen-popup.png" -crop "$((right - left + 2))x$((bottom - top + 2))+$left+$top" \
  +repage "$shots/generator-popup.png"
check_not_blank "$shots/generator-popup.png"
xdotool key --clearmodifiers Escape  # the popup
sleep 0.3
xdotool key --clearmodifiers Escape  # the dialog: nothing is added
wait_window_gone "Add a new account to the safe"

close_program
echo "PASS: masked passwords; screenshots: $shots/masked-main.png, $shots/masked-revealed.png," \
  "$shots/masked-account-dialog.png, $shots/masked-account-dialog-revealed.png," \
  "$shots/generator-popup.png"
