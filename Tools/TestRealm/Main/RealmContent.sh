#!/usr/bin/env bash
# Makes the content archive that every local realm of a build folder serves,
# from the tree's Content sources, when it is missing or older than them or
# than the kit that writes it, and prints its path.
#
#   RealmContent.sh <build folder>
#
# The tests start many realms, often at once: the first to find the archive
# stale builds it under a lock while the others wait, and it is written
# under another name and renamed, so no realm ever copies half an archive.
set -euo pipefail
build=$(cd "$1" && pwd)
source_root=$(cd "$(dirname "$0")/../../.." && pwd)
content_build=$build/Tools/Content/Main/hm_content_build
dir=$build/LocalRealmContent
archive=$dir/Content.dat

stale() {
  [ ! -s "$archive" ] || [ "$content_build" -nt "$archive" ] ||
    [ -n "$(find "$source_root/Content" -newer "$archive" -print -quit)" ]
}

mkdir -p "$dir"
exec 9>"$dir/lock"
flock 9
if stale; then
  echo "LocalRealm: building the content archive" >&2
  "$content_build" --source "$source_root" "$archive.part" >/dev/null
  mv -f "$archive.part" "$archive"
fi
echo "$archive"
