#!/usr/bin/env bash
# Draws the pictures in docs/ again from the current program, offscreen: the tests that
# show the windows write each picture and, in docs/widgets/, what its window shows. Without
# QMK_SCREENSHOTS_DIR the same tests (part of ctest) fail while a committed picture no longer
# matches what its window shows; run this, look at the pictures, and commit docs/.
# With --display it also draws, on Xvfb with a window manager, the search of a safe of 201
# accounts (docs/search-narrowed.png) by tests/display/accessibility_test.sh; that picture is a
# real display's, so no test compares it.
#   bash tools/screenshots.sh [--display] [BUILD_FOLDER]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
display=false
if [ "${1:-}" = "--display" ]; then
  display=true
  shift
fi
build=$(cd "${1:-$root/build}" 2>/dev/null && pwd || echo "${1:-$root/build}")
[ -f "$build/CMakeCache.txt" ] || bash "$root/tools/build.sh" "$build"
cmake --build "$build" --target app_tests dialogs_tests report_tests
# One locale for every drawing, so that the report's dates read the same.
export QT_QPA_PLATFORM=offscreen QMK_SCREENSHOTS_DIR="$root/docs" LC_ALL=C.UTF-8 LANG=C.UTF-8
for program in app/app_tests dialogs/dialogs_tests report/report_tests; do
  "$build/tests/$program" --gtest_filter='*Screenshot*' --gtest_brief=1
done
if $display; then
  (unset QMK_SCREENSHOTS_DIR && bash "$root/tests/display/accessibility_test.sh" "$build")
  cp "$build/display/search-200-muller-7.png" "$root/docs/search-narrowed.png"
fi
echo "drawn: $(cd "$root" && ls docs/*.png | tr '\n' ' ')"
