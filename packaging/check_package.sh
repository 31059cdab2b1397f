#!/usr/bin/env bash
# Builds the Debian package in the build folder given, checks that it holds both programs
# and both manual pages, and that lintian finds no error or warning in it.
set -euo pipefail
build=$1
cd "$build"
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
deb=$(ls -t quillmark_*.deb | head -n 1)
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/quillmark ./usr/bin/quillmark-cli ./usr/lib/quillmark/quillmark \
  ./usr/share/man/man1/quillmark.1.gz ./usr/share/man/man1/quillmark-cli.1.gz \
  ./usr/share/doc/quillmark/changelog.gz ./usr/share/doc/quillmark/copyright; do
  grep -q " $path\$" <<<"$contents" || { echo "$deb lacks $path"; exit 1; }
done
# The build's settings marker stays in the build: an installed program keeps no settings
# beside itself.
if grep -q "quillmark-build-settings" <<<"$contents"; then
  echo "$deb holds the build's settings marker"
  exit 1
fi
# Errors and warnings fail; notes and pedantic remarks do not.
report=$(lintian --fail-on error,warning "$deb") || { echo "$report"; exit 1; }
echo "$deb: both programs and both manual pages; lintian reports no error or warning"
