#!/bin/sh
# Installs the build into a fresh prefix and checks that the installed game finds its own content
# from an unrelated working folder, launched through PATH as a desktop entry launches it.
set -eu
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/playrooms share/playrooms/content/build.json share/applications/playrooms.desktop \
         share/icons/hicolor/scalable/apps/playrooms.svg; do
  test -e "$prefix/$f" || { echo "missing $f"; exit 1; }
done
grep -q '^Exec=playrooms' "$prefix/share/applications/playrooms.desktop"
cd "$prefix/share"
PATH="$prefix/bin:$PATH" playrooms --check --data-dir "$prefix/data"
