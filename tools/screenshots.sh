#!/usr/bin/env bash
# Draws the pictures in docs/ again from the current program, offscreen: the tests that
# show the windows write each picture and, in docs/widgets/, what its window shows. Without
# QMK_SCREENSHOTS_DIR the same tests (part of ctest) fail while a committed picture no longer
# matches what its window shows; run this, look at the pictures, and commit docs/.
#   bash tools/screenshots.sh [BUILD_FOLDER]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ -f "$build/CMakeCache.txt" ] || bash "$root/tools/build.sh" "$build"
cmake --build "$build" --target app_tests dialogs_tests report_tests
# One locale for every drawing, so that the report's dates read the same.
export QT_QPA_PLATFORM=offscreen QMK_SCREENSHOTS_DIR="$root/docs" LC_ALL=C.UTF-8 LANG=C.UTF-8
for program in app/app_tests dialogs/dialogs_tests report/report_tests; do
  "$build/tests/$program" --gtest_filter='*Screenshot*' --gtest_brief=1
done
echo "drawn: $(cd "$root" && ls docs/*.png | tr '\n' ' ')"
