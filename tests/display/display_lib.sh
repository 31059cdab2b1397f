# shellcheck shell=bash disable=SC2154,SC2034  # root and build come from the caller; it uses the rest
# Sourced by the tests on a real X display, after they set root and build: runs the
# caller again inside Xvfb, makes a scratch folder that is removed at exit together with
# every process listed in pids, and starts a window manager (openbox) that is ready
# before the program starts. The screenshots go to <build folder>/display/. Then the steps
# the tests share: windows found and waited for, pictures checked, the display safe made,
# the program started, the safe opened, its password copied, the selections read and the
# program closed.

if [ -z "${QMK_INSIDE_XVFB:-}" ]; then
  bash "$root/tools/deps.sh"
  export QMK_INSIDE_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$build"
fi

title="Quillmark - by Orvanto"
shots="$build/display"
mkdir -p "$shots"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do { kill -9 "$p" && wait "$p"; } 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=xcb
# Settings a program keeps for its user go to the scratch folder, never to the caller's.
export XDG_CONFIG_HOME="$work/config"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

openbox --startup "touch $work/wm-ready" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -e "$work/wm-ready" ] && break
  sleep 0.1
done
[ -e "$work/wm-ready" ] || fail "openbox did not start"

# The height of the main window $1's panels: its client height less the status line (18
# pixels) below them. Places in a panel anchored to its bottom count up from there.
panels_height() {
  local height
  height=$(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
  echo $((height - 18))
}

# Waits up to $2 seconds for the visible window titled exactly $1; prints its id.
window_of() {
  local id
  id=$(timeout "$2" xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) ||
    true
  [ -n "$id" ] || fail "no window \"$1\" within $2 s"
  echo "$id"
}

# Waits up to $1 seconds for the command after $2 to succeed; fails, saying $2, if it does not.
wait_until() {
  local what=$2 tries=$(($1 * 10))
  shift 2
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  fail "$what"
}

# Waits until no visible window is titled $1.
wait_window_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "window \"$1\" still open"
}

# Fails when the picture $1 has too few colours to be a drawn window.
check_not_blank() {
  local colours
  colours=$(identify -format %k "$1")
  [ "$colours" -gt 16 ] || fail "$1 looks blank ($colours colours)"
  echo "  $1: $colours colours"
}

# The number of pixels in which the pictures $1 and $2 differ; further arguments are options
# of compare (such as -fuzz 10%).
differing() {
  local count
  count=$(compare -metric AE "${@:3}" "$1" "$2" null: 2>&1 || true)
  echo "${count%.*}"
}

# Makes the safe "Display" (safe password "PW") in $work/data: the account Mail of user id
# display-user with the password $1, and $2 more accounts.
make_display_safe() {
  mkdir -p "$work/data"
  "$build/tests/app/qmk_make_display_safe" "$work/data" "display-user" "$@"
}

# Starts a copy of the built program, $work/quillmark, in $work/data, under the environment
# assignments given (NAME=VALUE ...), and waits for its main window's first paint; sets pid
# and main. The build's marker is copied with it, so that it keeps its settings beside itself,
# in $work/Quillmrk.ini.
start_program() {
  cp "$build/app/quillmark" "$build/app/quillmark-build-settings" "$work/"
  (cd "$work/data" && exec env "$@" "$work/quillmark") &
  pid=$!
  pids+=("$pid")
  main=$(window_of "$title" 20)
  sleep 1
}

# Clicks the safe list's button at x $1 of its row of buttons (57 x 45 at y 57, anchored to
# the bottom of the 107-pixel safe list panel): 8 "Open safe", 77 "Create a safe", 215
# "Destroy safe".
click_list_button() {
  xdotool mousemove --window "$main" $(($1 + 57 / 2)) \
    $(($(panels_height "$main") - (107 - 57) + 45 / 2)) click 1
}

# Types the display safe's password into the password dialog that opening it shows, and
# Enter; then waits $1 seconds (2 unless given) for the opening slide.
enter_safe_password() {
  local verify
  verify=$(window_of "Verify safe password" 10)
  xdotool windowactivate --sync "$verify"
  xdotool type --delay 15 "pw"
  xdotool key Return
  wait_window_gone "Verify safe password"
  sleep "${1:-2}"
}

# Opens the only safe of the main window's list with "Open safe" and its password; waits $1
# seconds (2 unless given) for the opening slide.
open_display_safe() {
  click_list_button 8
  enter_safe_password "$@"
}

# The y in the main window of the place $1 pixels down the 191-pixel opened-safe panel, for
# a control anchored to the panel's bottom.
opened_panel_y() {
  echo $(($(panels_height "$main") - (191 - $1)))
}

# Clicks the opened safe's button at x $1 of its row of buttons (57 x 45 at y 142, anchored
# to the panel's bottom): 77 "Put new account in safe", 146 "Edit account information",
# 514 "Print current safe content".
click_safe_button() {
  xdotool mousemove --window "$main" $(($1 + 57 / 2)) "$(opened_panel_y $((142 + 45 / 2)))" click 1
}

# Clicks the opened safe's "Copy PASSWORD to clipboard" (548, 77, 23 x 22, anchored to the
# top) and gives the copy a moment.
copy_password() {
  xdotool mousemove --window "$main" 559 88 click 1
  sleep 0.3
}

# What the selection $1 (clipboard or primary) holds, read with xclip; empty when nothing does.
selection_text() {
  xclip -o -selection "$1" 2>/dev/null || true
}

# Opens the window titled $2 with the opened safe's button at x $1 and waits for it to take
# the focus; prints its id.
open_from_safe() {
  local id
  click_safe_button "$1"
  id=$(window_of "$2" 10)
  xdotool windowactivate --sync "$id"
  sleep 0.5
  echo "$id"
}

close_window() {
  xdotool windowactivate --sync "$1" key --clearmodifiers alt+F4
}

# Waits up to 20 s for process $1 to end; fails unless it ended with status 0.
wait_exit() {
  for _ in $(seq 200); do
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1" || fail "the program ended with status $?"
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end after its window was closed"
}

# Closes the main window as a desktop does (Alt+F4) and waits for the program to end well.
close_program() {
  close_window "$main"
  wait_exit "$pid"
}
