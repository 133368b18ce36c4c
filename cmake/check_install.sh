#!/bin/sh
# Installs the build into a fresh prefix and checks that the installed game finds its own content
# from an unrelated working folder, launched through PATH as a desktop entry launches it, and that
# its font, menu entry, description and icons are where desktops look for them.
# Usage: check_install.sh <build folder> <application id>
set -eu
build="$1"
id="$2"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/playrooms share/playrooms/content/build.json share/playrooms/content/fonts/DejaVuSans.ttf \
         share/playrooms/content/fonts/LICENSE share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/64x64/apps/$id.png \
         share/icons/hicolor/128x128/apps/$id.png share/icons/hicolor/256x256/apps/$id.png share/doc/playrooms/copyright; do
  test -s "$prefix/$f" || { echo "missing $f"; exit 1; }
done
grep -q '^Exec=playrooms' "$prefix/share/applications/$id.desktop"
for size in 64 128 256; do
  # The PNG header holds the width and height as big-endian words at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" | tr -s ' ')
  want=$(printf ' 0 0 %d %d 0 0 %d %d' $((size / 256)) $((size % 256)) $((size / 256)) $((size % 256)))
  [ "$dims" = "$want" ] || { echo "the ${size}px icon is not ${size}x${size} ($dims)"; exit 1; }
done
cd "$prefix/share"
PATH="$prefix/bin:$PATH" playrooms --check --data-dir "$prefix/data"
