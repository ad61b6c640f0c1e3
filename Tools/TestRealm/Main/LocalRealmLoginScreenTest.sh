#!/usr/bin/env bash
# The login screen under a virtual X display, as the run command starts it
# (LocalRealm.sh --player): the terminal names the account and its
# password, the client shows its login screen with the account filled in
# and the keyboard in the password field; a wrong password is refused with
# the error box and a "Login failed" line, Enter closes the box, and the
# right password logs in. The character select screen shows the two
# characters and a free slot, and Enter there plays the chosen character
# into the game server. Screenshots of the screens are kept beside the test
# for a look.
#   LocalRealmLoginScreenTest.sh <build folder> <screenshot folder>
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
# The account has accepted the current licence, so the road goes on to the
# game server.
export HM_REALM_OPTIONS=-eulaversion=25
script=$(dirname "$0")/LocalRealm.sh
xvfb-run -a -n $((100 + $$ % 5000)) -s "-screen 0 1280x1024x24" bash -c '
  set -u
  build=$1 realm=$2 shots=$3 script=$4
  bash "$script" "$build" "$realm" --player >"$realm.out" 2>"$realm.err" &
  pid=$!
  # Waits until the file holds the text: at most the seconds given.
  wait_for() {
    local tries=0
    until grep -q "$2" "$1" 2>/dev/null; do
      tries=$((tries + 1))
      if [ $tries -gt $(($3 * 10)) ] || ! kill -0 $pid 2>/dev/null; then return 1; fi
      sleep 0.1
    done
  }
  ok=0
  if wait_for "$realm.err" "Login: the login screen is placed" 240; then
    # The pointer in the window gives it the keyboard on a bare server.
    xdotool mousemove 640 600
    import -window root "$shots/LoginAccountGiven.png"
    # The password the terminal named.
    password=$(sed -n "s/^LocalRealm: log in as tester@realm.test with the password \([^ ]*\) .*/\1/p" "$realm.out")
    xdotool type --delay 20 "wrong$password"
    xdotool key Return
    wait_for "$realm.out" "^Hm: Login failed: error 242 " 120 || echo "no Login failed line"
    wait_for "$realm.err" "Ui: error box for code 242" 60 || echo "no error box"
    import -window root "$shots/LoginRefused.png"
    xdotool key Return
    sleep 1
    xdotool type --delay 20 "$password"
    import -window root "$shots/LoginFilled.png"
    xdotool key Return
    # The character select screen follows with the login'"'"'s character
    # chosen: Enter plays it.
    if wait_for "$realm.err" "Character select: the select screen shows" 120 &&
      wait_for "$realm.out" "^Hm: Choose a character" 120; then
      sleep 1
      import -window root "$shots/CharSelect.png"
      xdotool key Return
      wait_for "$realm.out" "^Hm: Entered the game server" 120 && ok=1
    fi
  fi
  kill -TERM $pid 2>/dev/null
  wait $pid
  [ $ok = 1 ]
' sh "$build" "$home/realm" "$shots" "$script" || {
  cat "$home/realm.out"
  echo "--- client log"; grep -E "Login:|Error" "$home/realm.err" | tail -n 30 || true
  exit 1
}
cat "$home/realm.out"
password=$(head -n 1 "$home/realm/password")
grep -qxF "LocalRealm: log in as tester@realm.test with the password $password (kept in $home/realm/password)" \
  "$home/realm.out"
grep -q '^Hm: Login failed: error 242 (the portal refused the account name or password)$' "$home/realm.out"
grep -q '^Hm: Logged in as tester@realm.test, 2 characters' "$home/realm.out"
grep -q 'Login: logging in' "$home/realm.err"
# A slot is free for a new character.
grep -q 'Character select: 2 of 3 slots used' "$home/realm.err"
# The password is in no line of the client's (the terminal line above is
# the run command's own).
if grep -qF "$password" "$home/realm.err" "$home/realm/realm.log" ||
  grep -vF "LocalRealm: log in as " "$home/realm.out" | grep -qF "$password"; then
  echo "the password appears in the client's output"
  exit 1
fi
