#!/usr/bin/env bash
# The servers ask for the login again, under a virtual X display: the local
# realm refuses the first character chosen to play on a connection with
# error 14 (-relogin): the second character is chosen (the login's own
# needs no choice) and Play pressed;
# the character select screen then holds the re-login dialog with the
# account fixed, the password is typed and Enter logs in again in place,
# and the next Play enters the game server. Screenshots of the dialog
# (empty and with the typed password) are kept beside the test for a look.
#   LocalRealmReloginTest.sh <build folder> <screenshot folder>
set -euo pipefail
. "$(dirname "$0")/../../TestNeed.sh"
test_need xvfb-run import xdotool
build=$(cd "$1" && pwd)
shots=$2
mkdir -p "$shots"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_DIRS="$home/none" \
  HM_LOG_STDERR=1 ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" ALSOFT_DRIVERS=null
export HM_REALM_FILE_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
export HM_REALM_GAME_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
export HM_REALM_OPTIONS="-eulaversion=25 -relogin"
script=$(dirname "$0")/LocalRealm.sh
xvfb-run -a -n $((100 + $$ % 5000)) -s "-screen 0 1280x1024x24" bash -c '
  set -u
  build=$1 realm=$2 shots=$3 script=$4
  bash "$script" "$build" "$realm" >"$realm.out" 2>"$realm.err" &
  pid=$!
  # Waits until the file holds the text (a count of lines with it when a
  # fourth argument is given): at most the seconds given.
  wait_for() {
    local tries=0
    until [ "$(grep -c "$2" "$1" 2>/dev/null)" -ge "${4:-1}" ]; do
      tries=$((tries + 1))
      if [ $tries -gt $(($3 * 10)) ] || ! kill -0 $pid 2>/dev/null; then
        echo "not seen in time: $2" >&2
        return 1
      fi
      sleep 0.1
    done
  }
  ok=0
  if wait_for "$realm.err" "Login: the login screen is placed" 240; then
    # The pointer in the window gives it the keyboard on a bare server.
    xdotool mousemove 640 600
    password=$(head -n 1 "$realm/password")
    xdotool type --delay 20 "tester@realm.test"
    xdotool key Tab
    xdotool type --delay 20 "$password"
    xdotool key Return
    if wait_for "$realm.err" "Character select: the select screen shows" 120 &&
      wait_for "$realm.out" "^Hm: Choose a character" 120; then
      # The second character, then Play: the servers ask for the login
      # again; the dialog takes the password with the account fixed.
      xdotool key Right
      if wait_for "$realm.err" "Character select: chose Tobin Reed" 60 && xdotool key Return &&
        wait_for "$realm.err" "Ui: the servers ask for the login again" 120; then
        import -window root "$shots/ReloginEmpty.png"
        xdotool type --delay 20 "$password"
        import -window root "$shots/ReloginFilled.png"
        xdotool key Return
        # Logged in again: Play once more enters the game server.
        if wait_for "$realm.err" "Login: logged in again" 120; then
          xdotool key Return
          wait_for "$realm.out" "^Hm: Entered the game server" 120 && ok=1
        fi
      fi
    fi
  fi
  kill -TERM $pid 2>/dev/null
  wait $pid
  [ $ok = 1 ]
' sh "$build" "$home/realm" "$shots" "$script" || {
  cat "$home/realm.out"
  echo "--- client log"; grep -E "Login:|Ui:|Character select:|Error" "$home/realm.err" | tail -n 40 || true
  exit 1
}
cat "$home/realm.out"
# The password is in no log line.
if grep -qF "$(head -n 1 "$home/realm/password")" "$home/realm.err" "$home/realm.out"; then
  echo "the password appears in the client's output"
  exit 1
fi
