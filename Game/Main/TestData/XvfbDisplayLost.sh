#!/bin/sh
# Runs the client on a virtual X display of its own until it has shown its
# first frame, then kills the display server: the client must end by itself,
# with a failure exit code and the log line that says why, instead of
# hanging on the dead connection. Used by the client's tests.
#   XvfbDisplayLost.sh <client program>
set -eu
. "$(dirname "$0")/../../../Tools/TestNeed.sh"
test_need Xvfb
program=$1
home=$(mktemp -d)
xpid= pid=
cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  if [ -n "$xpid" ]; then kill -KILL "$xpid" 2>/dev/null || true; fi
  rm -rf "$home"
}
trap cleanup EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" \
  XDG_DOCUMENTS_DIR="$home/Documents" XDG_CONFIG_DIRS="$home/none" HM_LOG_STDERR=1 \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
cd "$home"

# The server picks a free display and writes its number once it listens.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display.txt 2>xvfb.err & xpid=$!
tries=0
until [ -s display.txt ]; do
  tries=$((tries + 1))
  if [ $tries -gt 600 ] || ! kill -0 $xpid 2>/dev/null; then
    echo "the virtual display did not start:"; cat xvfb.err; exit 1
  fi
  sleep 0.1
done
DISPLAY=":$(cat display.txt)" "$program" 2>client.err & pid=$!
tries=0
until grep -q "Ui: first frame shown" client.err; do
  tries=$((tries + 1))
  if [ $tries -gt 1200 ] || ! kill -0 $pid 2>/dev/null; then
    echo "the client showed no frame:"; cat client.err; exit 1
  fi
  sleep 0.1
done

kill -KILL $xpid
wait $xpid 2>/dev/null || true
xpid=
lost=$(date +%s.%N)
# Generous for a loaded machine; an unmended client never ends at all.
tries=0
while kill -0 $pid 2>/dev/null; do
  tries=$((tries + 1))
  if [ $tries -gt 600 ]; then
    echo "the client still runs 60 s after its display went away:"; tail -20 client.err; exit 1
  fi
  sleep 0.1
done
code=0
wait $pid || code=$?
pid=
echo "the client ended $(awk -v a="$lost" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }') s after the display, exit code $code"
tail -5 client.err
grep -q "the connection to the display was lost" client.err
[ $code -ne 0 ]
