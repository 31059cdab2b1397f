#!/usr/bin/env bash
# Quillmark as a keyboard user and a screen reader meet it, on a real X display (Xvfb and
# openbox) with a private session bus (dbus-run-session) that carries the accessibility bus
# of at-spi2-core. The program runs with Qt's accessibility on; atspi_walk.py walks its tree
# over AT-SPI (pyatspi), prints it, and checks it at each step:
#
#  1. The safe list: its four buttons by their names, the list of safes with its row.
#  2. The safe, opened with Enter and its password typed: the opened safe's buttons by their
#     names, the search field, the list of its 201 accounts with their rows; no object is
#     named by the masked password.
#  3. Ctrl+F and "muller" typed narrow the list to the 20 accounts of "Bäckerei Müller", a
#     second word to two; one more word to none, and "No account matches" shows; Esc brings
#     all 201 back with the focus on the list. Screenshots of each step.
#  4. Tab reaches the toolbar: "Put new account in safe" gets the focus and shows it
#     (screenshot); Ctrl+L closes the safe.
#
# Usage: tests/display/accessibility_test.sh [build folder]   (default: build/)
# The screenshots are kept in <build folder>/display/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

if [ -z "${QMK_INSIDE_DBUS:-}" ]; then
  bash "$root/tools/deps.sh"
  export QMK_INSIDE_DBUS=1
  exec dbus-run-session -- bash "$0" "$build"
fi
# shellcheck source=tests/display/display_lib.sh
source "$root/tests/display/display_lib.sh"

password="Acc3ss-Secret"
export QMK_HIDDEN_PASSWORD="$password"
walker="$root/tests/display/atspi_walk.py"

# Walks the tree and checks the expectations given on standard input (see atspi_walk.py).
walk() {  # step name
  echo "-- accessibility tree: $1"
  cat >"$work/expect"
  timeout 120 /usr/bin/python3 "$walker" "$pid" "$work/expect" || fail "the tree of \"$1\""
}

keys() {
  xdotool windowactivate --sync "$main" key --clearmodifiers "$@"
  sleep 0.4
}

shot() {
  import -frame -window "$main" "$shots/$1.png"
  echo "  screenshot: $shots/$1.png"
}

make_display_safe "$password" 200
printf '[Settings]\nStayOnTop=0\n' >"$work/Quillmrk.ini"
start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1

echo "== 1. the safe list"
walk "the safe list" <<'EOF'
button Open safe
button Create a safe
button Edit safe
button Destroy safe
table Safes 1
row Safes 1 Display
EOF

echo "== 2. the safe opened with Enter and its password"
keys Return
enter_safe_password
walk "the opened safe" <<'EOF'
button Close safe
button Put new account in safe
button Edit account information
button Remove account
button Print current safe content
button Copy USERID to clipboard
button Copy PASSWORD to clipboard
text Search
table Accounts 201
row Accounts 1 Mail
row Accounts 2 Bank of Alba 1
row Accounts 3 Bäckerei Müller 1
focused Accounts
shows Hidden password
hidden Open safe
EOF
shot search-200-all

echo "== 3. a search narrowing 201 accounts"
keys ctrl+f
xdotool type --delay 40 "muller"
sleep 0.4
walk "\"muller\" typed" <<'EOF'
focused Search
table Accounts 20
row Accounts 1 Bäckerei Müller 1
row Accounts 20 Bäckerei Müller 20
EOF
shot search-200-muller
xdotool type --delay 40 " 7"
sleep 0.4
walk "\"muller 7\" typed" <<'EOF'
table Accounts 2
row Accounts 1 Bäckerei Müller 7
row Accounts 2 Bäckerei Müller 17
EOF
shot search-200-muller-7
xdotool type --delay 40 " zzz"
sleep 0.4
walk "\"muller 7 zzz\" typed" <<'EOF'
shows No account matches
table Accounts 1
EOF
shot search-200-no-match
keys Escape
walk "Esc" <<'EOF'
table Accounts 201
focused Accounts
hidden No account matches
EOF

echo "== 4. Tab to the toolbar, Ctrl+L"
# From the list: Copy USERID, the password's eye, Copy PASSWORD, the URL, the remarks,
# Close safe, then Put new account.
keys Tab Tab Tab Tab Tab Tab Tab
walk "seven times Tab from the list" <<'EOF'
focused Put new account in safe
EOF
shot keyboard-focus-add-account
keys ctrl+l
sleep 1.5  # the closing slide
walk "Ctrl+L" <<'EOF'
button Open safe
focused Safes
EOF

close_program
echo "accessibility test passed; screenshots: $shots/search-200-*.png," \
  "$shots/keyboard-focus-add-account.png"
