#!/bin/sh
# Types into the UiGallery program's edit page (UiGallery --edit) on a
# virtual X display as a player would: a paste through the X clipboard and
# letters into the account edit, Tab to the password edit, the password,
# copy and cut attempts, Enter to sign in, a click into the notes edit and
# two lines there, Caps Lock and a click back into the password edit. It
# checks that the paste arrived filtered, that Enter signed in with the
# typed account, that the clipboard still holds the pasted text and not the
# password, that the password is in no log line, and that the Caps Lock
# warning shows; it leaves the screenshot of the final window for the
# caller to compare with the reference picture.
#   XvfbEditTyping.sh <UiGallery program> <screenshot.png>
set -eu
. "$(dirname "$0")/../../../../Tools/TestNeed.sh"
test_need xvfb-run import convert xdotool xclip
program=$1 shot=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" \
  XDG_DOCUMENTS_DIR="$home/Documents" XDG_CONFIG_DIRS="$home/none" HM_LOG_STDERR=1 \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
# (The X and Mesa libraries keep allocations until exit; leaks are checked by
# the off-screen tests instead.)
cd "$home"
password=Hunter2Secret
status=0
xvfb-run -a -n $((100 + $$ % 5000)) -s "-screen 0 1280x1024x24" sh -c '
  program=$1 shot=$2 password=$3
  "$program" --edit 2>client.err & pid=$!
  # Waits (at most the seconds given) until the client has logged the text.
  wait_for() {
    tries=0
    until grep -qF "$1" client.err; do
      tries=$((tries + 1))
      if [ $tries -gt $(($2 * 10)) ] || ! kill -0 $pid 2>/dev/null; then
        echo "the client did not log \"$1\":"; cat client.err; kill $pid 2>/dev/null; exit 1
      fi
      sleep 0.1
    done
  }
  wait_for "Ui: first frame shown" 120
  wait_for "UiGallery: the account edit has the focus" 10
  # A paste with upper case, white space, a tab and a line feed: the account
  # edit keeps "miravale42".
  printf "Mira Vale\t42\n" | xclip -selection clipboard
  # The pointer in the window gives it the keyboard on a bare server.
  xdotool mousemove 700 600
  xdotool type --delay 20 "Rook"
  xdotool key ctrl+v Tab
  wait_for "UiGallery: the password edit has the focus" 30
  xdotool type --delay 20 "$password"
  # Neither copy nor cut takes the password to the clipboard.
  xdotool key ctrl+a ctrl+c ctrl+x End Return
  wait_for "UiGallery: signed in as \"rookmiravale42\" with a password of ${#password} characters" 30
  xclip -o -selection clipboard >clipboard.txt
  # Two lines in the notes edit.
  xdotool mousemove 700 300 click 1
  wait_for "UiGallery: the notes edit has the focus" 30
  xdotool type --delay 20 "First line"
  xdotool key Return
  xdotool type --delay 20 "Second line"
  xdotool key Caps_Lock
  xdotool mousemove 400 252 click 1
  wait_for "UiGallery: the password edit has the focus" 30
  # The warning fades in left of and below the password edit: shots until
  # its place is no longer plain background, then the final one.
  tries=0
  until import -window root shot.png &&
    [ "$(convert shot.png -crop 200x24+24+264 -format "%[fx:standard_deviation>0.02]" info:)" = 1 ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ]; then echo "no Caps Lock warning showed"; kill $pid; exit 1; fi
    sleep 0.2
  done
  import -window root "$shot"
  xdotool key Caps_Lock
  kill -TERM $pid
  wait $pid || true
' sh "$program" "$shot" "$password" || status=1
if [ -f clipboard.txt ]; then
  if grep -qF "$password" clipboard.txt; then echo "the password reached the clipboard"; status=1; fi
  if [ "$(cat clipboard.txt)" != "$(printf "Mira Vale\t42")" ]; then
    echo "the clipboard no longer holds the pasted text:"; cat clipboard.txt; status=1
  fi
fi
if grep -qF "$password" client.err; then echo "the password appears in the client's log"; status=1; fi
exit $status
