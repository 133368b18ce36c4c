#!/bin/sh
# Packs the build as a Debian package and checks what the package says it needs: every library the
# game opens lazily (as the code lists them) is shipped by a package in Depends, and so is each one
# the executable links (found by dpkg-shlibdeps).
# Usage: check_package.sh <build folder> <playrooms_lazy_libraries executable>
set -eu
build="$1"
tool="$2"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The package names in Depends, one a line, without versions.
names=$(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*)//; s/ //g' | grep -v '^$')

# True when a package named in Depends ships a file called SONAME.
provided() {
  for pkg in $(dpkg-query -S "*/$1" 2>/dev/null | sed 's/: .*//; s/:.*//' | sort -u); do
    echo "$names" | grep -qx "$pkg" && return 0
  done
  return 1
}

missing=0
libraries=$("$tool")
[ -n "$libraries" ] || { echo "$tool named no library"; exit 1; }
while IFS= read -r line; do
  found=0
  for soname in $line; do provided "$soname" && found=1; done
  [ "$found" = 1 ] || { echo "no package in Depends ships $line (opened lazily)"; missing=1; }
done <<END
$libraries
END
for soname in libSDL2-2.0.so.0 libbox2d.so.2; do
  provided "$soname" || { echo "no package in Depends ships $soname (linked)"; missing=1; }
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/playrooms ./usr/share/playrooms/content/fonts/DejaVuSans.ttf \
         ./usr/share/metainfo/com.playrooms.Playrooms.metainfo.xml ./usr/share/applications/com.playrooms.Playrooms.desktop; do
  echo "$contents" | grep -q " $f\$" || { echo "$f is not packed"; missing=1; }
done
exit "$missing"
