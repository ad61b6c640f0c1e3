#!/usr/bin/env bash
# The character select screen under a virtual X display, driven with the
# keyboard and the mouse: the login typed in, then the cards in the saved
# order, a change of the sort order, a slot the realm adds while the screen
# shows, a rename forced by the realm (play status 107), a paid rename with
# its confirmation, a delete confirmed by typing the name in other letter
# cases, and Play into the game server. Screenshots of each step are kept in
# the folder given.
#   LocalRealmCharSelectTest.sh <build folder> <screenshot folder>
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
export HM_REALM_OPTIONS="-eulaversion=25 -paidrenames 2 -renamerequired=Tobin_Reed"
script=$(dirname "$0")/LocalRealm.sh
xvfb-run -a -n $((100 + $$ % 5000)) -s "-screen 0 1280x1024x24" bash -c '
  set -u
  build=$1 realm=$2 shots=$3 script=$4
  bash "$script" "$build" "$realm" >"$realm.out" 2>"$realm.err" &
  pid=$!
  # Waits until the file holds the text: at most the seconds given.
  wait_for() {
    local tries=0
    until grep -q "$2" "$1" 2>/dev/null; do
      tries=$((tries + 1))
      if [ $tries -gt $(($3 * 10)) ] || ! kill -0 $pid 2>/dev/null; then
        echo "no \"$2\" in $(basename "$1") after $3 s"
        return 1
      fi
      sleep 0.1
    done
  }
  # Lines of the client log so far, to wait for a line that comes after.
  mark() { wc -l <"$realm.err"; }
  wait_after() {
    local tries=0
    until tail -n +$(($1 + 1)) "$realm.err" | grep -q "$2"; do
      tries=$((tries + 1))
      if [ $tries -gt $(($3 * 10)) ] || ! kill -0 $pid 2>/dev/null; then
        echo "no \"$2\" after line $1 within $3 s"
        return 1
      fi
      sleep 0.1
    done
  }
  # The centre of a control as the screen last logged it.
  click() {
    local at
    at=$(grep "Character select: place $1 " "$realm.err" | tail -n 1 | awk "{print \$(NF-1), \$NF}")
    [ -n "$at" ] || { echo "no place for $1"; return 1; }
    xdotool mousemove $at click 1
  }
  shot() { sleep 0.5; import -window root "$shots/$1.png"; }
  step() {
    wait_for "$realm.err" "Login: the login screen is placed" 240 || return 1
    xdotool mousemove 640 600
    xdotool type --delay 20 "tester@realm.test"
    xdotool key Tab
    xdotool type --delay 20 "$(head -n 1 "$realm/password")"
    xdotool key Return
    wait_for "$realm.out" "^Hm: Choose a character" 120 || return 1
    wait_for "$realm.err" "Character select: places logged" 60 || return 1
    shot CharSelectCards
    # F3 steps the sort order: by name.
    m=$(mark)
    xdotool key F3
    wait_after $m "Character select: order 1" 20 || return 1
    wait_after $m "Character select: chose Mira Ashgrove" 20 || return 1
    shot CharSelectSorted
    # One more slot from the realm while the screen shows: the client hears
    # of it with the answer to its next request (the rename below).
    slot_mark=$(mark)
    kill -USR1 "$(cat "$realm/realm.pid")"
    # The second card must be renamed before it plays: Enter opens the
    # forced rename, whose name entry has the keyboard.
    m=$(mark)
    xdotool key Right
    wait_after $m "Character select: chose Tobin Reed" 20 || return 1
    m=$(mark)
    xdotool key Return
    wait_after $m "Character select: place RenameAccept" 20 || return 1
    xdotool type --delay 20 "tobin vale"
    shot CharSelectForcedRename
    m=$(mark)
    xdotool key Return
    wait_after $m "Character select: renamed Tobin Reed to Tobin Vale" 30 || return 1
    wait_after $slot_mark "Character select: 2 of 3 slots used" 30 || return 1
    # A bought rename (F2): the old name again, Tab, the new one, Enter,
    # then yes.
    m=$(mark)
    xdotool key F2
    wait_after $m "Character select: place RenameField5" 20 || return 1
    xdotool type --delay 20 "TOBIN  VALE"
    xdotool key Tab
    xdotool type --delay 20 "Tobin Gale"
    m=$(mark)
    xdotool key Return
    wait_after $m "Character select: place ConfirmYes" 20 || return 1
    shot CharSelectPaidRename
    m=$(mark)
    xdotool key Return
    wait_after $m "Character select: renamed Tobin Vale to Tobin Gale" 30 || return 1
    # The delete (the Delete key), confirmed by typing the name in other
    # letter cases.
    m=$(mark)
    xdotool key Delete
    wait_after $m "Character select: place DeleteAccept" 20 || return 1
    xdotool type --delay 20 "tOBIN gALE"
    shot CharSelectDelete
    m=$(mark)
    xdotool key Return
    wait_after $m "Character select: deleted Tobin Gale" 30 || return 1
    # The cards are laid out again with the current character chosen.
    wait_after $m "Character select: chose Mira Ashgrove" 20 || return 1
    shot CharSelectAfterDelete
    # Play.
    xdotool key Return
    wait_for "$realm.out" "^Hm: Entered the game server as Mira Ashgrove" 120 || return 1
  }
  ok=0
  step && ok=1
  kill -TERM $pid 2>/dev/null
  wait $pid
  [ $ok = 1 ]
' sh "$build" "$home/realm" "$shots" "$script" || {
  cat "$home/realm.out"
  echo "--- client log"; grep -E "Character select|Login:|Error" "$home/realm.err" | tail -n 40 || true
  exit 1
}
cat "$home/realm.out"
