# shellcheck shell=bash disable=SC2154,SC2034  # root and build come from the caller; it uses the rest
# Sourced by the tests on a real X display, after they set root and build: runs the
# caller again inside Xvfb, makes a scratch folder that is removed at exit together with
# every process listed in pids, and starts a window manager (openbox) that is ready
# before the program starts. The screenshots go to <build folder>/display/.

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

# Copies the built program into the folder $1 as a build folder of its own: with the
# build's marker, so that it keeps its settings beside itself there.
copy_built_program() {
  mkdir -p "$1"
  cp "$build/app/quillmark" "$build/app/quillmark-build-settings" "$1/"
}

# The height of the main window $1's panels: its client height less the status line (18
# pixels) below them. Places in a panel anchored to its bottom count up from there.
panels_height() {
  local height
  height=$(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
  echo $((height - 18))
}
