#!/usr/bin/env bash
# Masked passwords on a real X display (Xvfb and openbox), with the default settings: the
# opened safe's password shows as dots, Copy PASSWORD still puts the password itself on the
# clipboard (read with xclip), the eye beside it and Ctrl+H reveal it and mask it again, and
# the account dialog masks its password with an eye of its own and Ctrl+H. What the field
# draws is compared between the states; the screenshots stay for the eye to see.
#
# Usage: tests/display/masking_test.sh [build folder]   (default: build/)
# The screenshots are kept in <build folder>/display/: masked-main.png, masked-revealed.png,
# masked-account-dialog.png and masked-account-dialog-revealed.png.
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
xdotool mousemove --window "$main" 559 88 click 1  # Copy PASSWORD
sleep 0.3
[ "$(xclip -o -selection clipboard 2>/dev/null || true)" = "$password" ] ||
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

close_program
echo "PASS: masked passwords; screenshots: $shots/masked-main.png, $shots/masked-revealed.png," \
  "$shots/masked-account-dialog.png, $shots/masked-account-dialog-revealed.png"
