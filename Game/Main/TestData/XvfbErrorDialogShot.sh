#!/bin/sh
# Shows the error dialog of a failed run on a virtual X display, as the crash
# reporter starts it with its hand-off file, takes a screenshot and checks
# that the dialog's face colour fills the middle of the screen, where the
# centred dialog stands. Used by the client's tests.
#   XvfbErrorDialogShot.sh <client program> <screenshot.png>
set -eu
. "$(dirname "$0")/../../../Tools/TestNeed.sh"
test_need xvfb-run xdotool import convert
program=$1 shot=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
printf 'HmErrorDialog 1\nAssertion\nStr.cpp\n12\n\n*--> Crash <--*\r\nAssertion: x\r\n' >"$home/CrashDialog.txt"
cd "$home"
xvfb-run -a -n $((100 + $$ % 5000)) -s "-screen 0 1280x1024x24" sh -c '
  "$1" --error-dialog "$3" 2>dialog.err & pid=$!
  # Each wait has a deadline in seconds and ends early when the dialog has
  # ended. xdotool stops at the first X error, which a window going away
  # while its search walks the tree gives (the program makes and drops a
  # window while it starts): the search is made again until the dialog shows.
  deadline=$(($(date +%s) + 120))
  until xdotool search --onlyvisible --name "^Hm" >/dev/null 2>&1; do
    if [ "$(date +%s)" -ge $deadline ] || ! kill -0 $pid 2>/dev/null; then
      echo "no dialog window:"; cat dialog.err; kill $pid 2>/dev/null; exit 1
    fi
    sleep 0.2
  done
  # The first picture goes up right after the window is mapped.
  deadline=$(($(date +%s) + 120))
  while :; do
    import -window root "$2"
    got=$(convert "$2" -format "%[hex:p{640,512}]" info: | cut -c1-6)
    [ "$got" = ECE9D8 ] && break
    if [ "$(date +%s)" -ge $deadline ] || ! kill -0 $pid 2>/dev/null; then
      echo "the dialog was not drawn: pixel $got"; kill $pid 2>/dev/null; exit 1
    fi
    sleep 0.2
  done
  kill -TERM $pid
  wait $pid || true
' sh "$program" "$shot" "$home/CrashDialog.txt"
echo "error dialog drawn"
