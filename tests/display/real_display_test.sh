#!/usr/bin/env bash
# Runs Quillmark on a real X display: Xvfb with Qt's xcb platform and the openbox
# window manager (which closes windows the way a desktop does, with WM_DELETE_WINDOW
# on Alt+F4, and gives new windows the focus).
#
#  1. The built program, started in an empty folder, shows its window; a screenshot
#     of the screen must not be blank. A safe is created through the window with
#     keys and clicks at the places of the layout, the window is closed, and the
#     directory file (read back with the program's own reader) and the settings
#     file beside the program (in its build folder) must hold what was typed and the
#     default settings.
#  2. The build is installed into a temporary prefix: the launcher's Exec and Icon
#     must resolve, and the launcher must start the program in ~/Quillmark. The
#     installed program keeps its settings in the user's configuration folder, though
#     it may write its own folder (root may write any).
#  3. The installed program started by a user who cannot write its folder must keep
#     its settings in that user's configuration folder.
#  4. The everyday safeguards, read with xclip: a copied password leaves the clipboard
#     after ClearClipboardSeconds=2 while a text copied by another program in between
#     stays; an opened safe locks after LockIdleSeconds=2 without input, and the report,
#     which shows every password, closes with it. The status line below the panels tells
#     of the copy and of the lock (screenshots status-copied.png, status-locked.png).
#
# Usage: tests/display/real_display_test.sh [build folder]   (default: build/)
# The screenshots are kept in <build folder>/display/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

# shellcheck source=tests/display/display_lib.sh
source "$root/tests/display/display_lib.sh"
chmod 755 "$work"  # the third step runs as another user

# $1 holds the settings file the program wrote at close: the three defaults.
check_default_settings() {
  [ -f "$1" ] || fail "no settings file $1"
  grep -qx '\[Settings\]' "$1" || fail "$1 has no [Settings] section"
  for line in StayOnTop=1 SortSafe=0 PrintPassword=1; do
    grep -qx "$line" "$1" || fail "$1 lacks $line"
  done
  echo "  settings: $1"
}

echo "== 1. the built program in an empty folder"
mkdir "$work/data"
start_program
import -window root "$shots/screen-start.png"
check_not_blank "$shots/screen-start.png"

click_list_button 77  # "Create a safe"

# The safe dialog: name, owner, password twice, then "Add safe" (207, 69, 86 x 33).
dialog=$(window_of "Add a new safe" 10)
xdotool windowactivate --sync "$dialog"
type_into() {  # x y text
  xdotool mousemove --window "$dialog" "$1" "$2" click 1
  xdotool type --delay 15 "$3"
}
type_into 199 25 "Home accounts"
type_into 199 49 "Alice"
type_into 154 73 "cellar door 7"
type_into 154 97 "Cellar Door 7"
xdotool mousemove --window "$dialog" 250 85 click 1
wait_window_gone "Add a new safe"
for _ in $(seq 50); do
  [ -f "$work/data/QMKSAFES.DAT" ] && break
  sleep 0.1
done
sleep 0.5
import -window root "$shots/screen-safe.png"
check_not_blank "$shots/screen-safe.png"
import -frame -window "$main" "$shots/real-display.png"
check_not_blank "$shots/real-display.png"

close_program

[ -f "$work/data/QMKSAFES.DAT" ] || fail "no QMKSAFES.DAT in the data folder"
listing=$(QMK_EXPECT_PASSWORD="CELLAR DOOR 7" "$build/tests/display/qmk_read_safes" \
  "$work/data/QMKSAFES.DAT") || fail "QMKSAFES.DAT cannot be read"
printf '  QMKSAFES.DAT: %s\n' "$listing"
[ "$(printf '%s\n' "$listing" | wc -l)" -eq 1 ] || fail "QMKSAFES.DAT should list one safe"
IFS=$'\t' read -r name owner file date password <<<"$listing"
[ "$name" = "Home accounts" ] || fail "safe name is \"$name\""
[ "$owner" = "Alice" ] || fail "safe owner is \"$owner\""
[[ "$file" =~ ^QMK[A-Z]{5}\.DAT$ ]] || fail "safe file name is \"$file\""
[ "$date" = "$(date +%F)" ] || fail "safe date is $date"
[ "$password" = "password=match" ] || fail "the stored safe password is not the typed one"
check_default_settings "$work/Quillmrk.ini"
[ ! -e "$work/data/Quillmrk.ini" ] || fail "the settings file went into the data folder"

echo "== 2. the installed launcher"
cmake --install "$build" --prefix "$work/inst" >/dev/null
desktop="$work/inst/share/applications/com.orvanto.Quillmark.desktop"
[ -f "$desktop" ] || fail "no launcher installed"
command -v desktop-file-validate >/dev/null && desktop-file-validate "$desktop"
command -v appstreamcli >/dev/null &&
  appstreamcli validate --no-net "$work/inst/share/metainfo/com.orvanto.Quillmark.metainfo.xml" \
    >/dev/null
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
launcher=$(PATH="$work/inst/bin:$PATH" command -v "$exec_name") || fail "Exec=$exec_name not found"
[ "$launcher" = "$work/inst/bin/quillmark" ] || fail "Exec resolves to $launcher"
for size in 16 22 24 32 48 64 128 256; do
  png="$work/inst/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$png" ] || fail "no $size-pixel icon $icon"
  [ "$(identify -format %wx%h "$png")" = "${size}x${size}" ] || fail "$png has the wrong size"
done
echo "  Exec=$exec_name -> $launcher; Icon=$icon in 8 sizes"

[ ! -e "$work/inst/lib/quillmark/quillmark-build-settings" ] || fail "the build's marker was installed"
mkdir "$work/home"
(cd / && exec env HOME="$work/home" XDG_CONFIG_HOME= PATH="$work/inst/bin:$PATH" "$exec_name") &
pid=$!
pids+=("$pid")
main=$(window_of "$title" 20)
[ "$(readlink "/proc/$pid/cwd")" = "$work/home/Quillmark" ] ||
  fail "the launcher started the program in $(readlink "/proc/$pid/cwd")"
[ "$(readlink "/proc/$pid/exe")" = "$work/inst/lib/quillmark/quillmark" ] ||
  fail "the launcher started $(readlink "/proc/$pid/exe")"
[ "$(stat -c %a "$work/home/Quillmark")" = 700 ] || fail "~/Quillmark is not private"
echo "  the program runs in ~/Quillmark: $(readlink "/proc/$pid/cwd")"
close_program
[ ! -e "$work/inst/lib/quillmark/Quillmrk.ini" ] || fail "settings written beside the program"
check_default_settings "$work/home/.config/$title/Quillmrk.ini"

echo "== 3. the installed program in a folder its user cannot write"
user_home="$work/user-home"
mkdir "$user_home"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  # root writes anywhere: run as nobody, who may read the display's key.
  chown 65534:65534 "$user_home"
  cp "${XAUTHORITY:-$HOME/.Xauthority}" "$work/xauthority"
  chmod 644 "$work/xauthority"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env XAUTHORITY="$work/xauthority")
else
  chmod a-w "$work/inst/lib/quillmark"
fi
(cd / && exec "${as_user[@]}" env HOME="$user_home" XDG_CONFIG_HOME= XDG_RUNTIME_DIR= \
  "$work/inst/bin/quillmark") &
pid=$!
pids+=("$pid")
main=$(window_of "$title" 20)
close_program
[ ! -e "$work/inst/lib/quillmark/Quillmrk.ini" ] || fail "settings written beside the program"
check_default_settings "$user_home/.config/$title/Quillmrk.ini"
[ -d "$user_home/Quillmark" ] || fail "no data folder in the user's home"

echo "== 4. the clipboard is cleared, an idle safe locks"
# Starts the built program with the settings $1 on a new display safe, whose account has the
# password Display-Pa55; sets pid and main.
start_protected() {
  rm -rf "$work/data"
  make_display_safe "Display-Pa55"
  printf '[Settings]\n%s\n' "$1" >"$work/Quillmrk.ini"
  start_program
}
# Keeps the main window's status line, the 18 pixels below the panels, as the picture $1.
status_line() {
  import -window "$main" png:- | convert - -gravity South -crop x18+0+0 +repage "$1"
}

start_protected $'ClearClipboardSeconds=2\nLockIdleSeconds=0'
open_display_safe 1.5  # the slide (about 1 s), well within LockIdleSeconds=2 after it
copy_password
[ "$(selection_text clipboard)" = "Display-Pa55" ] || fail "the password was not copied"
import -frame -window "$main" "$shots/protect-copied.png"
check_not_blank "$shots/protect-copied.png"
cp "$shots/protect-copied.png" "$shots/status-copied.png"
sleep 3
[ -z "$(selection_text clipboard)" ] ||
  fail "the copied password is still on the clipboard after 2 s"
echo "  the copied password is gone after 2 s"
copy_password
printf 'copied by another program' | xclip -selection clipboard
sleep 3
[ "$(selection_text clipboard)" = "copied by another program" ] ||
  fail "another program's text was cleared"
echo "  a text copied by another program in between is kept"
close_program
grep -qx 'ClearClipboardSeconds=2' "$work/Quillmrk.ini" || fail "ClearClipboardSeconds lost"
for line in LockOnScreenLock=1 KeepBackups=10; do
  grep -qx "$line" "$work/Quillmrk.ini" || fail "the settings file lacks $line"
done

start_protected $'ClearClipboardSeconds=0\nLockIdleSeconds=2'
import -frame -window "$main" "$shots/protect-list.png"
status_line "$work/status-empty.png"
open_display_safe 1.5
copy_password
import -frame -window "$main" "$shots/protect-opened.png"
[ "$(selection_text clipboard)" = "Display-Pa55" ] || fail "the password was not copied"
# "Print current safe content" at 514, 142 (57 x 45) of the opened-safe panel, anchored to
# its bottom: the report, with every password, opens above the window.
click_safe_button 514
report_title="Content of safe 'Display'"
window_of "$report_title" 2 >/dev/null
echo "  the report is open"
sleep 4
if xdotool search --onlyvisible --name "^$report_title\$" >/dev/null 2>&1; then
  fail "the report, showing every password, is still open after the idle lock"
fi
echo "  the idle lock closed the report"
import -frame -window "$main" "$shots/protect-locked.png"
check_not_blank "$shots/protect-locked.png"
cp "$shots/protect-locked.png" "$shots/status-locked.png"
[ -z "$(selection_text clipboard)" ] || fail "locking left the copied password on the clipboard"
# The status line tells of the lock: it is no longer empty.
status_line "$work/status-lock.png"
told=$(differing "$work/status-empty.png" "$work/status-lock.png")
echo "  status line pixels changed by the lock: $told"
[ "$told" -gt 50 ] || fail "the status line says nothing after the lock"
# Locked, the window shows the safe list again, as before the safe was opened.
locked=$(differing "$shots/protect-list.png" "$shots/protect-locked.png" -fuzz 10%)
opened=$(differing "$shots/protect-list.png" "$shots/protect-opened.png" -fuzz 10%)
echo "  pixels unlike the safe list: opened $opened, locked $locked"
# The safe list comes back a few pixels from where it started: allow for that shift.
[ "$locked" -lt $((opened / 2)) ] || fail "the idle safe did not lock"
echo "  the opened safe locked after 2 s without input"
close_program

echo "real display test passed; screenshots: $shots/real-display.png, $shots/screen-start.png," \
  "$shots/screen-safe.png, $shots/protect-*.png, $shots/status-copied.png, $shots/status-locked.png"
