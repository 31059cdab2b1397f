#!/usr/bin/env bash
# Every box is seen: on a real X display with a window manager (Xvfb and openbox), with
# "Always stay on top" ticked (the default), the confirmation of Destroy safe lies above
# the main window and belongs to it; and a second Quillmark started in the same data
# folder says that the folder is in use (in a box of its own, which the window manager
# may open under the focused window of the first), ends with status 1 and changes no file.
#
# Usage: tests/display/stacking_test.sh [build folder]   (default: build/)
# The screenshots are kept in <build folder>/display/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

# shellcheck source=tests/display/display_lib.sh
source "$root/tests/display/display_lib.sh"

# The id of the window that the window manager stacks topmost of all client windows.
topmost() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g' | tail -n 1
}

# Waits up to 10 s for a window titled like the program, other than the main window $1,
# to be stacked topmost (a message box has the program's title); prints its id.
wait_box_on_top() {
  local top
  for _ in $(seq 100); do
    top=$(topmost)
    if [ -n "$top" ] && [ $((top)) -ne $(($1)) ] &&
      xprop -id "$top" WM_NAME 2>/dev/null | grep -qF "\"$title\""; then
      echo "$top"
      return 0
    fi
    sleep 0.1
  done
  import -window root "$shots/screen-no-box.png" || true
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g'); do
    echo "  stacked: $w $(xprop -id "$w" WM_NAME 2>&1)" >&2
  done
  fail "no box came above the main window"
}

mkdir "$work/prog" "$work/data"
cp "$build/app/quillmark" "$work/prog/quillmark"
"$build/tests/app/qmk_make_display_safe" "$work/data" "ann" "s3cret"
before=$(sha256sum "$work/data/QMKSAFES.DAT" "$work/data/QMKDISPL.DAT")

(cd "$work/data" && exec "$work/prog/quillmark") &
pid=$!
pids+=("$pid")
main=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
[ -n "$main" ] || fail "no main window"
sleep 1

echo "== the confirmation of Destroy safe lies above the main window that stays on top"
height=$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
button_y=$((height - (107 - 57) + 45 / 2))
xdotool mousemove --window "$main" $((215 + 57 / 2)) "$button_y" click 1
dialog=$(timeout 10 xdotool search --sync --onlyvisible --name "^Verify safe password\$" | head -n 1)
[ -n "$dialog" ] || fail "no password dialog"
xdotool windowactivate --sync "$dialog" type --delay 15 "pw"
# "Verify" (32, 89, 94 x 26): a click, so that no key of it reaches the box that follows.
xdotool mousemove --window "$dialog" 79 102 click 1
box=$(wait_box_on_top "$main")
sleep 0.5
xprop -id "$box" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$main")" ||
  fail "the box does not belong to the main window: $(xprop -id "$box" WM_TRANSIENT_FOR)"
import -window root "$shots/screen-destroy-confirmation.png"
[ "$(topmost)" = "$box" ] || fail "the box went behind another window"
xdotool key --clearmodifiers Escape  # No, to the box that has the focus: nothing is destroyed
for _ in $(seq 50); do
  [ $(($(topmost))) -eq $((main)) ] && break
  sleep 0.1
done

echo "== a second Quillmark in the same folder is refused and changes nothing"
(cd "$work/data" && exec "$work/prog/quillmark") &
second=$!
pids+=("$second")
# Its box, found among the second program's windows; the window manager may keep a new
# program's window under the focused one, so it is brought to the front as a user would.
refusal=$(timeout 20 xdotool search --sync --onlyvisible --pid "$second" --name "^$title\$" | head -n 1)
[ -n "$refusal" ] || fail "the second program showed no box"
xdotool windowactivate --sync "$refusal"
sleep 0.5
import -window root "$shots/screen-folder-in-use.png"
xdotool key --clearmodifiers Return  # OK, to the box that has the focus
for _ in $(seq 100); do
  kill -0 "$second" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$second" || status=$?
[ "$status" -eq 1 ] || fail "the second program ended with status $status, not 1"
kill -0 "$pid" 2>/dev/null || fail "the first program ended"
xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
wait "$pid" || fail "the first program ended with status $?"
after=$(sha256sum "$work/data/QMKSAFES.DAT" "$work/data/QMKDISPL.DAT")
[ "$before" = "$after" ] || fail "a data file changed"
echo "PASS: boxes above the window that stays on top; one program per data folder"
