#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quillmark need.
# Only missing packages are installed, so a second run installs nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  poppler-utils valgrind clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils imagemagick appstream dpkg-dev file openbox desktop-file-utils
  xclip dbus
  dbus-daemon gnome-keyring libsecret-tools lintian
)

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
