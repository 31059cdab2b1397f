#!/usr/bin/env bash
# Installs the Debian packages Quillmark needs, only those that are missing (a second run
# installs nothing).
#   deps.sh run    what building and running the two programs needs
#   deps.sh        that and what the tests, benchmarks and package checks need
set -euo pipefail

run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  poppler-utils valgrind clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils imagemagick appstream dpkg-dev file openbox desktop-file-utils
  xclip dbus syncthing
  dbus-daemon gnome-keyring libsecret-tools lintian
  at-spi2-core python3-pyatspi
)

packages=("${run_packages[@]}")
[ "${1:-all}" = "run" ] || packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
