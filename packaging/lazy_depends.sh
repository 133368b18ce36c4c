#!/bin/sh
# Prints the Debian dependencies of the libraries the game opens lazily, as a Depends value:
# for each library the packages of this machine that ship it, alternatives joined with " | ",
# each with the minimal version its shlibs file asks for.
# Usage: lazy_depends.sh <playrooms_lazy_libraries executable>
set -eu
tool="$1"
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)

# The package of this architecture that ships the file SONAME in the multiarch library folder.
package_of() {
  dpkg-query -S "*/$1" 2>/dev/null | while IFS= read -r line; do
    pkg=${line%%: *}
    file=${line#*: }
    case "$file" in */"$multiarch"/"$1") ;; *) continue ;; esac
    case "$pkg" in *:"$arch") echo "${pkg%:*}"; break ;; *:*) ;; *) echo "$pkg"; break ;; esac
  done
}

# "pkg (>= version)" from the package's shlibs entry for SONAME, else the bare package name.
dependency_of() {
  soname="$1" pkg="$2"
  name=${soname%%.so.*} version=${soname#*.so.}
  dep=$(dpkg-query --control-show "$pkg" shlibs 2>/dev/null |
        awk -v n="$name" -v v="$version" '$1 == n && $2 == v { $1 = ""; $2 = ""; sub(/^ +/, ""); print; exit }')
  echo "${dep:-$pkg}"
}

all=""
for_line() {
  alternatives=""
  for soname in "$@"; do
    pkg=$(package_of "$soname")
    [ -n "$pkg" ] || continue
    dep=$(dependency_of "$soname" "$pkg")
    alternatives="${alternatives:+$alternatives | }$dep"
  done
  if [ -z "$alternatives" ]; then
    echo "lazy_depends: no installed package ships $*" >&2
    exit 1
  fi
  all="${all:+$all, }$alternatives"
}
libraries=$("$tool")
[ -n "$libraries" ] || { echo "lazy_depends: $tool named no library" >&2; exit 1; }
while IFS= read -r line; do
  # shellcheck disable=SC2086 # the SONAMEs of one library are separated by spaces
  for_line $line
done <<END
$libraries
END
echo "$all"
