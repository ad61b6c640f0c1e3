#!/usr/bin/env bash
# The run command's road as a test: the local realm starts, the client (no
# UI) logs in through the HTTPS portal and the authentication server, gets
# its character list and downloads its first file from the realm's file
# server into an empty archive; then both end.
#   LocalRealmTest.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
# Everything the client keeps goes to the temporary home; a loopback address
# of its own keeps the file server's port free of other runs.
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_DIRS="$home/none"
# The client's log on its standard error (the realm keeps it in client.log),
# and OpenAL-soft's silent output: the test needs no sound server.
export HM_LOG_STDERR=1 ALSOFT_DRIVERS=null
export HM_REALM_FILE_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
export HM_REALM_GAME_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
export HM_REALM_WAIT=90
# Once the client is in the game, no copy of the password is left in its
# memory: neither the login's nor the response file's.
export HM_REALM_INSPECT="python3 $(dirname "$0")/ClientMemoryScan.py $home/realm/password"
out=$("$(dirname "$0")/LocalRealm.sh" "$build" "$home/realm" --until-download -noui) || {
  echo "$out"
  echo "--- client log"; tail -n 40 "$home/realm/client.log" || true
  echo "--- realm log"; tail -n 40 "$home/realm/realm.log" || true
  exit 1
}
echo "$out"
echo "$out" | grep -q '^Hm: Logged in as tester, 2 characters: Mira Ashgrove, Tobin Reed$'
echo "$out" | grep -q '^Hm: Downloaded string file [0-9]* ([0-9]* bytes) from the file server$'
echo "$out" | grep -q '^Hm: Entered the game server as Mira Ashgrove$'
echo "$out" | grep -q '^LocalRealm: realm stopped$'
# Sound starts on OpenAL, and its category file came from the file server
# into the empty archive.
grep -q 'Sound: device "' "$home/realm/client.log"
grep -q 'Sound: category file 175192 loaded' "$home/realm/client.log"
# The password never reaches the client's output or log in the clear.
password=$(head -n 1 "$home/realm/password")
! grep -q -F "$password" "$home/realm/client.log" "$home/realm/client.out" "$home/realm/realm.log"
