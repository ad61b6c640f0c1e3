#!/bin/sh
# Runs the client on a virtual X display until it has shown its first frame,
# takes a screenshot of the display, ends the client and checks that the
# window shows the cleared frame's colour. Used by the client's tests.
#   XvfbWindowShot.sh <client program> <expected colour as RRGGBB> <screenshot.png>
set -eu
. "$(dirname "$0")/../../../Tools/TestNeed.sh"
test_need xvfb-run import convert
program=$1 want=$2 shot=$3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" \
  XDG_DOCUMENTS_DIR="$home/Documents" XDG_CONFIG_DIRS="$home/none" HM_LOG_STDERR=1 \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
# (The X and Mesa libraries keep allocations until exit; leaks are checked by
# the off-screen tests instead.)
cd "$home"
xvfb-run -a -n $((100 + $$ % 5000)) -s "-screen 0 1280x1024x24" sh -c '
  "$1" 2>client.err & pid=$!
  tries=0
  until grep -q "Ui: first frame shown" client.err; do
    tries=$((tries + 1))
    if [ $tries -gt 1200 ] || ! kill -0 $pid 2>/dev/null; then
      echo "the client showed no frame:"; cat client.err; kill $pid 2>/dev/null; exit 1
    fi
    sleep 0.1
  done
  import -window root "$2"
  kill -TERM $pid
  wait $pid || true
' sh "$program" "$shot"
# The window is placed at the top left of the display; sample inside it.
got=$(convert "$shot" -format "%[hex:p{100,100}]" info: | cut -c1-6)
echo "pixel at (100, 100): $got, expected $want"
[ "$got" = "$want" ]
