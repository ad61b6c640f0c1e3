#!/usr/bin/env bash
# One terrain picture checked against its reference: the outpost's ground
# drawn by hm_terrain_view with the kit's tiles, from a camera near the hill
# (options after the name may choose another terrain and camera), compared
# within the project's picture tolerance (Tools/PictureMatch.py).
#
#   TerrainViewPicture.sh <hm_terrain_view> <name> [viewer options...]
#
# With HM_TERRAIN_EXPECT set, the viewer's output must also hold that text.
#
# The reference is Tools/TerrainView/TestData/<name>.png. To renew it after
# an intended change, run with HM_TERRAIN_PICTURE_RENEW=1 and look at it
# before committing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
viewer=$1 name=$2
shift 2
out=$(mktemp -d /tmp/hm-terrain-picture-XXXXXX)
trap 'rm -rf "$out"' EXIT
"$viewer" --terrain "$root/Content/Maps/cinderfold.terrain" --tiles "$root/Content/Terrain/tiles.txt" \
  --eye 100,-300,-700 --target 1300,1000,-100 --out "$out/$name.ppm" "$@" | tee "$out/viewer.txt"
# A line the viewer must have printed (HM_TERRAIN_EXPECT), such as the
# material variants the device took.
if [ -n "${HM_TERRAIN_EXPECT:-}" ] && ! grep -qF "$HM_TERRAIN_EXPECT" "$out/viewer.txt"; then
  echo "TerrainViewPicture: the viewer did not print \"$HM_TERRAIN_EXPECT\"" >&2
  exit 1
fi
reference=$root/Tools/TerrainView/TestData/$name.png
if [ "${HM_TERRAIN_PICTURE_RENEW:-0}" = 1 ]; then
  /usr/bin/python3 -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2])' \
    "$out/$name.ppm" "$reference"
  echo "TerrainViewPicture: $name renewed"
  exit 0
fi
/usr/bin/python3 "$root/Tools/PictureMatch.py" "$reference" "$out/$name.ppm" "$out/$name-difference.png" || {
  cp "$out/$name.ppm" "/tmp/$name.ppm" 2>/dev/null || true
  echo "TerrainViewPicture: $name differs from its reference (the picture: /tmp/$name.ppm)" >&2
  exit 1
}
