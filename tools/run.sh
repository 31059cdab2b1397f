#!/usr/bin/env bash
# Builds the two programs (no tests, no benchmarks) and starts Quillmark in its data folder:
# ~/Quillmark, or $QUILLMARK_DATA. A new data folder is made private (0700), as the
# installed launcher makes it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh" run
dir="$root/build-run"
cmake -S "$root" -B "$dir" -G Ninja -DBUILD_TESTING=OFF -DQMK_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target quillmark quillmark-cli
data=${QUILLMARK_DATA:-$HOME/Quillmark}
if [ ! -d "$data" ]; then
  (umask 077 && mkdir -p "$data")
fi
cd "$data"
exec "$dir/app/quillmark"
