#!/usr/bin/env bash
# "Remember password" across runs, under a virtual X display with a desktop
# secret store of its own (GNOME Keyring's Secret Service on a private
# session bus, its keyring in the test's own folder):
#   1. the player checks "remember password" and logs in: secret-tool finds
#      the stored login, which does not hold the password in clear;
#   2. a second run with the user data folder kept: the account and the
#      remembered password are filled in, Enter logs in, and nothing is
#      downloaded again;
#   3. a third run: unchecking "remember password" and logging in with the
#      typed password deletes the stored login.
# The password is in no line the client or the realm wrote.
#   RememberedLoginTest.sh <build folder>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../TestNeed.sh"
test_need xvfb-run xdotool dbus-run-session gnome-keyring-daemon secret-tool

if [ "${1:-}" != --inner ]; then
  build=$(cd "$1" && pwd)
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  mkdir -m 700 "$home/run"
  export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_DIRS="$home/none" \
    HM_LOG_STDERR=1 ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" ALSOFT_DRIVERS=null
  export HM_REALM_FILE_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
  export HM_REALM_GAME_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
  export HM_REALM_LOGIN_SCREEN=1
  status=0
  xvfb-run -a -n $((100 + $$ % 5000)) -s "-screen 0 1280x720x24" \
    dbus-run-session -- bash "$0" --inner "$build" "$home" 2>"$home/session.err" || status=$?
  if [ $status != 0 ]; then
    for run in 1 2 3; do
      [ -f "$home/run$run.out" ] || continue
      echo "--- run $run: terminal"; cat "$home/run$run.out"
      echo "--- run $run: client log (login lines, last lines)"
      grep -E 'Login:|redential' "$home/run$run.err" || true
      grep -v '^Perf' "$home/run$run.err" | tail -n 12 || true
    done
    exit $status
  fi
  if grep -qF "$(head -n 1 "$home/realm/password")" "$home"/run*.out "$home"/run*.err "$home/realm/realm.log"; then
    echo "RememberedLoginTest: the password appears in the output"
    exit 1
  fi
  echo "RememberedLoginTest: passed"
  exit 0
fi

# Inside the virtual display and the private session bus.
build=$2 home=$3
realm=$home/realm
# The keyring is made (and unlocked) with a password of the test's own.
printf 'unlock-%s' "$$" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
pid=
stop_client() {
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}
trap stop_client EXIT
fail() {
  echo "RememberedLoginTest: run $run: $*"
  exit 1
}
# Waits until the run's output holds a line matching the pattern (seconds
# at most).
await() {
  local deadline=$((SECONDS + 90))
  until grep -qE -- "$1" "$home/run$run.err" "$home/run$run.out" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || fail "the client ended while waiting for \"$1\""
    [ $SECONDS -lt $deadline ] || fail "no \"$1\" within 90 s"
    sleep 0.1
  done
}
start() {
  run=$1
  HM_REALM_KEEP_DATA=$2 bash "$here/LocalRealm.sh" "$build" "$realm" >"$home/run$run.out" 2>"$home/run$run.err" &
  pid=$!
  await "Login: the login screen is placed"
  # The pointer over the window gives it the keyboard on a bare server.
  xdotool mousemove 1000 150
}
# Window places at 1280 x 720: the account and password fields and the
# "remember password" box.
click() { xdotool mousemove "$1" "$2" click 1 mousemove 1000 150; }
ACCOUNT=(640 287) PASSWORD=(640 361) REMEMBER_PASSWORD=(640 387)
# secret-tool prints an item's attributes on standard error.
stored() { secret-tool search --all xdg:schema net.hollowmere.Login 2>&1; }
# After the login: the licence (each realm run asks again; Accept is its
# default button) and character select.
to_character_select() {
  await "Login: the licence text is shown|Character select: the select screen shows"
  if ! grep -q "Character select: the select screen shows" "$home/run$run.err"; then
    xdotool key Return
  fi
  await "Character select: the select screen shows"
}

start 1 0
[ -z "$(stored)" ] || fail "a login is stored before any was remembered"
click "${REMEMBER_PASSWORD[@]}"
click "${ACCOUNT[@]}"
xdotool type --delay 15 "$(awk '/account "/ { sub(/.*account "/, ""); sub(/".*/, ""); print; exit }' "$home/run1.out")"
xdotool key Tab
xdotool type --delay 15 "$(head -n 1 "$realm/password")"
xdotool key Return
to_character_select
deadline=$((SECONDS + 30))
until stored | grep -q 'attribute.target = '; do
  [ $SECONDS -lt $deadline ] || fail "secret-tool finds no stored login"
  sleep 0.2
done
if stored | grep -qF "$(head -n 1 "$realm/password")"; then
  fail "the stored login holds the password in clear"
fi
# The string file may still be on its way when character select shows.
await '^Hm: Downloaded'
grep -q '^Hm: Downloaded' "$home/run1.out" || fail "the first run downloaded nothing"
# The select screen may still be fetching what it shows: stop only once the
# file server has started no new file for 3 s, so that every file of the
# first run is complete in the kept archive (a file cut off by the stop is
# rightly fetched again by the second run).
sends() { grep -c 'Test file server: sending file' "$realm/realm.log" 2>/dev/null || true; }
deadline=$((SECONDS + 60))
last=$(sends) quiet_since=$SECONDS
while [ $((SECONDS - quiet_since)) -lt 3 ]; do
  [ $SECONDS -lt $deadline ] || fail "the file server kept sending files for 60 s"
  sleep 0.5
  now=$(sends)
  if [ "$now" != "$last" ]; then last=$now quiet_since=$SECONDS; fi
done
stop_client
cp "$realm/realm.log" "$home/realm1.log"

start 2 1
await "Login: the remembered password is ready"
click "${PASSWORD[@]}"
xdotool key Return
to_character_select
grep -q '^Hm: Logged in as ' "$home/run2.out" || fail "not logged in with the remembered password"
# The first run's files are in the kept archive: the file server sends none.
grep -q 'Test file server: sending file' "$home/realm1.log" || fail "the first run fetched no file"
if grep 'Test file server: sending file' "$realm/realm.log"; then
  fail "files were downloaded again"
fi
stored | grep -q 'attribute.target = ' || fail "the stored login is gone"
stop_client

start 3 1
await "Login: the remembered password is ready"
click "${REMEMBER_PASSWORD[@]}"
click "${PASSWORD[@]}"
xdotool type --delay 15 "$(head -n 1 "$realm/password")"
xdotool key Return
to_character_select
deadline=$((SECONDS + 30))
while stored | grep -q 'attribute.target = '; do
  [ $SECONDS -lt $deadline ] || fail "the stored login was not deleted after unchecking"
  sleep 0.2
done
stop_client
exit 0
