#!/usr/bin/env bash
# No password reaches the primary selection (the one a middle click pastes anywhere): on a
# real X display (Xvfb and openbox), the password of the account dialog, which it shows in
# clear, is selected with a mouse drag, a double click and the keyboard, and the report
# with every password is selected with a drag and with Ctrl+A; after each, the primary
# selection read with xclip does not hold the password. (Quillmark gives the selection up
# at once, so what another program had put there is gone, but nothing of Quillmark's is
# there instead.)
#
# Usage: tests/display/selection_test.sh [build folder]   (default: build/)
# The screenshots are kept in <build folder>/display/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

# shellcheck source=tests/display/display_lib.sh
source "$root/tests/display/display_lib.sh"

password="Prim4rySecret"  # one word, which a double click selects whole
primary() { xclip -o -selection primary 2>/dev/null || true; }
# Another program puts a text on the primary selection, as before each selection here.
select_elsewhere() {
  printf 'selected elsewhere' | xclip -selection primary
  [ "$(primary)" = "selected elsewhere" ] || fail "xclip cannot set the primary selection"
}

# Fails when the primary selection holds the password after $1.
check_primary() {
  sleep 0.3
  case "$(primary)" in
    *"$password"*) fail "$1 put the password on the primary selection" ;;
  esac
  echo "  $1: the password is not on the primary selection"
}

window_of() {  # title, seconds
  local id
  id=$(timeout "$2" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) ||
    true
  [ -n "$id" ] || fail "no window \"$1\" within $2 s"
  echo "$id"
}

# Drags the mouse in window $1 from $2,$3 to $4,$5 with the left button.
drag() {
  xdotool mousemove --window "$1" "$2" "$3" mousedown 1
  for x in $(seq "$2" 20 "$4"); do xdotool mousemove --window "$1" "$x" "$5"; done
  xdotool mousemove --window "$1" "$4" "$5" mouseup 1
}

mkdir "$work/data"
"$build/tests/app/qmk_make_display_safe" "$work/data" "display-user" "$password"
printf '[Settings]\nStayOnTop=0\n' >"$work/Quillmrk.ini"
cp "$build/app/quillmark" "$work/quillmark"
(cd "$work/data" && exec "$work/quillmark") &
pid=$!
pids+=("$pid")
main=$(window_of "$title" 20)
sleep 1
height=$(panels_height "$main")
# Open safe (8, 57, 57 x 45 from the bottom of the 107-pixel safe list panel), its password.
xdotool mousemove --window "$main" $((8 + 57 / 2)) $((height - (107 - 57) + 45 / 2)) click 1
verify=$(window_of "Verify safe password" 10)
xdotool windowactivate --sync "$verify"
xdotool mousemove --window "$verify" 134 51 click 1
xdotool type --delay 15 "pw"
xdotool key Return
sleep 2  # the opening slide
height=$(panels_height "$main")
panel_y() { echo $((height - (191 - $1))); }  # a place of the 191-pixel opened-safe panel

echo "== the account dialog's password, shown in clear"
xdotool mousemove --window "$main" $((146 + 57 / 2)) "$(panel_y $((142 + 45 / 2)))" click 1
dialog=$(window_of "Edit account information" 10)
xdotool windowactivate --sync "$dialog"
sleep 0.3
# The password field: 73, 77, 288 x 21.
select_elsewhere
drag "$dialog" 76 87 340 87
import -window root "$shots/selection-dialog-drag.png"
check_primary "a drag over the password"
select_elsewhere
xdotool mousemove --window "$dialog" 90 87 click --repeat 2 --delay 80 1
check_primary "a double click on the password"
select_elsewhere
xdotool key --clearmodifiers End shift+Home
check_primary "Shift+Home in the password"
select_elsewhere
xdotool key --clearmodifiers ctrl+a
check_primary "Ctrl+A in the password"
xdotool key --clearmodifiers Escape
sleep 0.5

echo "== the report with the passwords"
xdotool mousemove --window "$main" $((514 + 57 / 2)) "$(panel_y $((142 + 45 / 2)))" click 1
report=$(window_of "Content of safe 'Display'" 10)
xdotool windowactivate --sync "$report"
sleep 0.5
# The report text: 0, 50, 553 x 496.
select_elsewhere
drag "$report" 5 55 540 400
import -window root "$shots/selection-report-drag.png"
check_primary "a drag over the report"
select_elsewhere
xdotool mousemove --window "$report" 200 200 click 1 key --clearmodifiers ctrl+a
check_primary "Ctrl+A in the report"
xdotool key --clearmodifiers Escape
sleep 0.5

xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
wait "$pid" || fail "the program ended with status $?"
echo "PASS: no password reached the primary selection"
