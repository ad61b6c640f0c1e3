#!/usr/bin/env bash
# A refused login through the local realm: the realm's portal refuses with an
# error element (code 16 at server 3, module 7, line 120); the client, its UI
# drawing off screen, shows the error box with the code and the location
# words of the refusal, and neither its output nor its log holds the
# password.
#   LocalRealmLoginRefusedTest.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
unset DISPLAY WAYLAND_DISPLAY
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_DIRS="$home/none"
export HM_LOG_STDERR=1 ALSOFT_DRIVERS=null
export HM_REALM_FILE_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
export HM_REALM_GAME_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
export HM_REALM_WAIT=90 HM_REALM_OPTIONS=-portalerror
# The realm script fails the run when nothing was downloaded, as here.
out=$("$(dirname "$0")/LocalRealm.sh" "$build" "$home/realm" --until-download) || true
echo "$out"
log="$home/realm/client.log"
fail() {
  echo "$1"
  echo "--- client log"; tail -n 40 "$log" || true
  exit 1
}
echo "$out" | grep -q '^Hm: Login failed: error 16 ' || fail "the login was not refused with error 16"
grep -q 'Ui: game frame in state 1' "$log" || fail "the UI did not reach the login state"
grep -q 'Ui: error box for code 016 (context 14), location \[16:3:7:120\]' "$log" ||
  fail "no error box with the code and the location words"
password=$(head -n 1 "$home/realm/password")
if grep -qF -- "$password" "$log" || echo "$out" | grep -qF -- "$password"; then
  fail "the password is in the client's output or log"
fi
echo "error box shown with code 016 and location [16:3:7:120]"
