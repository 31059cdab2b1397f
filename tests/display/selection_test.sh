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
# Another program puts a text on the primary selection, as before each selection here.
select_elsewhere() {
  printf 'selected elsewhere' | xclip -selection primary
  [ "$(selection_text primary)" = "selected elsewhere" ] ||
    fail "xclip cannot set the primary selection"
}

# Fails when the primary selection holds the password after $1.
check_primary() {
  sleep 0.3
  case "$(selection_text primary)" in
    *"$password"*) fail "$1 put the password on the primary selection" ;;
  esac
  echo "  $1: the password is not on the primary selection"
}

# Drags the mouse in window $1 from $2,$3 to $4,$5 with the left button.
drag() {
  xdotool mousemove --window "$1" "$2" "$3" mousedown 1
  for x in $(seq "$2" 20 "$4"); do xdotool mousemove --window "$1" "$x" "$5"; done
  xdotool mousemove --window "$1" "$4" "$5" mouseup 1
}

# Drags in window $1 from $2,$3 to $4,$5 over what another program selected, keeps the
# screen as the screenshot $6 and checks the primary selection after "$7".
check_drag() {
  select_elsewhere
  drag "$1" "$2" "$3" "$4" "$5"
  import -window root "$shots/$6"
  check_primary "$7"
}

make_display_safe "$password"
printf '[Settings]\nStayOnTop=0\n' >"$work/Quillmrk.ini"
start_program
open_display_safe

echo "== the account dialog's password, shown in clear"
dialog=$(open_from_safe 146 "Edit account information")
# The password field: 73, 77, 288 x 21.
check_drag "$dialog" 76 87 340 87 selection-dialog-drag.png "a drag over the password"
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
report=$(open_from_safe 514 "Content of safe 'Display'")
# The report text: 0, 50, 553 x 496.
check_drag "$report" 5 55 540 400 selection-report-drag.png "a drag over the report"
select_elsewhere
xdotool mousemove --window "$report" 200 200 click 1 key --clearmodifiers ctrl+a
check_primary "Ctrl+A in the report"
xdotool key --clearmodifiers Escape
sleep 0.5

close_program
echo "PASS: no password reached the primary selection"
