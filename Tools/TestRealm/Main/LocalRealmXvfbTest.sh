#!/usr/bin/env bash
# The run command under a virtual X display, as on a machine without a
# desktop: the local realm starts, the client opens its window, logs in,
# downloads its first file, and a screenshot of the display is taken; the
# window shows the cleared frame with the UI's root and its game frame in
# the login state (the pre-game scene stands in as the start screen), a panel in its
# middle with the game's name drawn in a font whose files the client fetched
# from the file server (the furthest screen the client has).
#   LocalRealmXvfbTest.sh <build folder> <screenshot.png>
set -euo pipefail
. "$(dirname "$0")/../../TestNeed.sh"
test_need xvfb-run import convert
build=$(cd "$1" && pwd)
shot=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_DIRS="$home/none" \
  HM_LOG_STDERR=1 ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" ALSOFT_DRIVERS=null
# (The X and Mesa libraries keep allocations until exit; leaks are checked by
# the test without a window.)
export HM_REALM_FILE_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
export HM_REALM_GAME_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
export HM_REALM_WAIT=90
# One run of the realm and the client with a screenshot; prints the pixel
# sampled inside the window (placed at the top left of the display).
run_once() {
  rm -f "$shot"
  rm -rf "$home/realm"
  out=$(xvfb-run -a -n $((100 + $$ % 5000)) -s "-screen 0 1280x1024x24" bash "$(dirname "$0")/LocalRealm.sh" "$build" "$home/realm" \
    --until-download --shot "$shot") || {
    echo "$out"
    echo "--- client log"; tail -n 40 "$home/realm/client.log" || true
    exit 1
  }
  echo "$out"
  echo "$out" | grep -q '^Hm: Logged in as tester, 2 characters'
  echo "$out" | grep -q '^Hm: Downloaded string file'
  grep -q 'Sound: device "' "$home/realm/client.log"
  grep -q 'Sound: category file 175192 loaded' "$home/realm/client.log"
  got=$(convert "$shot" -format "%[hex:p{100,100}]" info: | cut -c1-6)
  echo "pixel at (100, 100): $got, expected 1C2A3C"
  # The window covers the display (borderless by default) and the panel
  # sits in its middle.
  width=$(identify -format "%w" "$shot")
  height=$(identify -format "%h" "$shot")
  panel=$(convert "$shot" -format "%[hex:p{$((width / 2 - 150)),$((height / 2))}]" info: | cut -c1-6)
  echo "pixel 150 left of the middle: $panel, expected about 283C54 (the start screen's panel)"
  # The title: light pixels inside the panel, between its accent lines.
  text=$(convert "$shot" -crop "340x100+$((width / 2 - 170))+$((height / 2 - 50))" -threshold 50% -format "%[fx:round(mean*w*h)]" info:)
  echo "light pixels in the panel: $text, expected at least 50 (its title)"
  # The root frame's game frame is in the login state.
  grep -q "Ui: game frame in state 1" "$home/realm/client.log"
}
# Whether two RRGGBB colours differ by at most 8 in every channel.
near() {
  local i
  for i in 0 2 4; do
    local d=$(( 16#${1:$i:2} - 16#${2:$i:2} ))
    [ "${d#-}" -le 8 ] || return 1
  done
}
run_once
# The run command takes its screenshot once the window's inside is drawn
# with the title, waiting as long as a loaded machine needs: a window that
# is still black then is a fault, shown with the client's log.
if [ "$got" = "000000" ]; then
  echo "--- client log of the black run"; tail -n 30 "$home/realm/client.log" || true
fi
[ "$got" = "1C2A3C" ]
near "$panel" 283C54
[ "$text" -ge 50 ]
