#!/bin/sh
# Validates the AppStream metainfo and checks that it names the desktop entry it describes.
# Usage: check_metainfo.sh <metainfo.xml> <desktop entry>
set -eu
metainfo="$1"
desktop="$2"
appstreamcli validate --no-net --strict "$metainfo"
id=$(basename "$desktop" .desktop)
grep -q "<id>$id</id>" "$metainfo" || { echo "the metainfo id is not $id"; exit 1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || { echo "the metainfo does not launch $id.desktop"; exit 1; }
grep -q "^Icon=$id\$" "$desktop" || { echo "the desktop entry's icon is not $id"; exit 1; }
