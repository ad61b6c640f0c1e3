#!/bin/sh
# hm_terrain_view in a window of 1280 x 720 on a virtual X display, flown by
# keys as a player would once the start has settled: W (forward for 40
# frames), J (a jump of 2000 units), B (the chunk borders), then 0 to 4 (the
# texture qualities, each re-texturing the chunks). After each step has
# settled the display is captured and compared with its reference within
# the project's picture tolerance (Tools/PictureMatch.py).
#   TerrainViewWindow.sh <hm_terrain_view>
# The references are Tools/TerrainView/TestData/window-<step>.png. To renew
# them after an intended change, run with HM_TERRAIN_PICTURE_RENEW=1 and look
# at them before committing.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
. "$root/Tools/TestNeed.sh"
test_need xvfb-run import xdotool
viewer=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d /tmp/hm-terrain-window-XXXXXX)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
# (The X and Mesa libraries keep allocations until exit; leaks are checked by
# the off-screen tests instead.)
cd "$work"
xvfb-run -a -n $((100 + $$ % 5000)) -s "-screen 0 1280x720x24" sh -c '
  viewer=$1 root=$2
  "$viewer" --window --width 1280 --height 720 --terrain "$root/Content/Maps/cinderfold.terrain" \
    --tiles "$root/Content/Terrain/tiles.txt" --eye -4500,-5000,-1400 --target 1400,1100,-200 \
    2>viewer.err & pid=$!
  # Waits (at most the seconds given) until the viewer has logged the text.
  wait_for() {
    tries=0
    until grep -qF "$1" viewer.err; do
      tries=$((tries + 1))
      if [ $tries -gt $(($2 * 10)) ] || ! kill -0 $pid 2>/dev/null; then
        echo "the viewer did not log \"$1\":"; cat viewer.err; kill $pid 2>/dev/null; exit 1
      fi
      sleep 0.1
    done
  }
  wait_for "hm_terrain_view: step 0 settled" 120
  # The pointer in the window gives it the keyboard on a bare server.
  xdotool mousemove 640 360
  step=1
  for key_name in w:fly j:jump b:borders 0:quality0 1:quality1 2:quality2 3:quality3 4:quality4; do
    xdotool key "${key_name%%:*}"
    wait_for "hm_terrain_view: step $step settled" 120
    import -window root "${key_name#*:}.png"
    step=$((step + 1))
  done
  xdotool key Escape
  wait $pid
  # Each quality key set its quality, and the chunks were textured anew:
  # quality 0 draws them at coarser texture levels than quality 4.
  for q in 0 1 2 3 4; do
    grep -q "step $((q + 4)) settled (texture quality $q," viewer.err || {
      echo "quality key $q was not applied:"; cat viewer.err; exit 1; }
  done
  coarse=$(grep -o "step 4 settled.*" viewer.err | sed "s/.*level //")
  fine=$(grep -o "step 8 settled.*" viewer.err | sed "s/.*level //")
  if [ "$coarse" = "$fine" ]; then
    echo "qualities 0 and 4 drew the same texture levels ($coarse)"; exit 1
  fi
' sh "$viewer" "$root"
status=0
for name in fly jump borders quality0 quality1 quality2 quality3 quality4; do
  reference=$root/Tools/TerrainView/TestData/window-$name.png
  if [ "${HM_TERRAIN_PICTURE_RENEW:-0}" = 1 ]; then
    cp "$name.png" "$reference"
    echo "TerrainViewWindow: window-$name renewed"
    continue
  fi
  if ! /usr/bin/python3 "$root/Tools/PictureMatch.py" "$reference" "$name.png" "$name-difference.png"; then
    cp "$name.png" "/tmp/window-$name.png" 2>/dev/null || true
    echo "TerrainViewWindow: window-$name differs from its reference (the picture: /tmp/window-$name.png)" >&2
    status=1
  fi
done
exit $status
