#!/usr/bin/env bash
# Every box is seen: on a real X display with a window manager (Xvfb and openbox), with
# "Always stay on top" ticked (the default), the confirmation of Destroy safe lies above
# the main window and belongs to it. A second Quillmark started in the same data folder
# brings the first one's window to the front and makes it the active window, says so in
# one line on standard error and ends with status 0, even when a Quillmark of another
# folder covers it; only when the first one does not answer (it is stopped) does the
# second say that the folder is in use, in a box on top of every window, and end with
# status 1. No data file changes.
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

# Whether the window $1 is stacked topmost; whether it is the active window.
is_topmost() { [ $(($(topmost))) -eq $(($1)) ]; }
is_active() { [ $(($(xdotool getactivewindow))) -eq $(($1)) ]; }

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

# A session's private runtime folder, where the programs meet.
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
make_display_safe "s3cret"
before=$(sha256sum "$work/data/QMKSAFES.DAT" "$work/data/QMKDISPL.DAT")
start_program

echo "== the confirmation of Destroy safe lies above the main window that stays on top"
click_list_button 215  # "Destroy safe"
dialog=$(window_of "Verify safe password" 10)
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
wait_until 10 "the main window is not in front after No" is_topmost "$main"

echo "== a second Quillmark in the same folder brings the first one's window to the front"
mkdir "$work/other"
(cd "$work/other" && exec "$work/quillmark") &
other_pid=$!
pids+=("$other_pid")
other=$(timeout 20 xdotool search --sync --onlyvisible --all --pid "$other_pid" --name "^$title\$" | head -n 1)
[ -n "$other" ] || fail "no window of the Quillmark in another folder"
xdotool windowactivate --sync "$other"
wait_until 10 "the other folder's window does not cover the first one" is_topmost "$other"
is_active "$other" || fail "the other folder's window is not active"
status=0
(cd "$work/data" && exec timeout 20 "$work/quillmark") 2>"$work/second.err" || status=$?
[ "$status" -eq 0 ] || fail "the second program ended with status $status, not 0"
grep -q "already runs in the folder" "$work/second.err" || fail "the second program said: $(cat "$work/second.err")"
[ "$(wc -l <"$work/second.err")" -eq 1 ] || fail "more than one line: $(cat "$work/second.err")"
for _ in $(seq 50); do
  is_active "$main" && break
  sleep 0.1
done
import -window root "$shots/screen-second-start.png"
is_active "$main" || fail "the first program's window is not active"
is_topmost "$main" || fail "the first program's window is not in front"
active=$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')
[ $((active)) -eq $((main)) ] || fail "_NET_ACTIVE_WINDOW is $active, not the first program's"

echo "== a second Quillmark whose first one does not answer says so in a box on top"
kill -STOP "$pid"
(cd "$work/data" && exec "$work/quillmark") &
second=$!
pids+=("$second")
refusal=$(timeout 20 xdotool search --sync --onlyvisible --all --pid "$second" --name "^$title\$" | head -n 1)
[ -n "$refusal" ] || fail "the second program showed no box"
for _ in $(seq 50); do
  is_topmost "$refusal" && break
  sleep 0.1
done
import -window root "$shots/screen-folder-in-use.png"
is_topmost "$refusal" || fail "the box of the second program is not on top"
is_active "$refusal" || fail "the box of the second program is not active"
xdotool key --clearmodifiers Return  # OK, to the box that has the focus
for _ in $(seq 100); do
  kill -0 "$second" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$second" || status=$?
[ "$status" -eq 1 ] || fail "the second program ended with status $status, not 1"
kill -CONT "$pid"
kill -0 "$pid" 2>/dev/null || fail "the first program ended"
close_program
after=$(sha256sum "$work/data/QMKSAFES.DAT" "$work/data/QMKDISPL.DAT")
[ "$before" = "$after" ] || fail "a data file changed"
echo "PASS: boxes above the window that stays on top; a second start shows the first window"
