#!/usr/bin/env bash
# How much of a processor the client takes at the login screen when the
# player leaves it alone, under a virtual X display (software rendering):
# the run command's local realm and client, then, once the client says it
# idles, its processor time (user and system, every thread) over a while of
# wall time. Prints the share of one core and fails above the limit.
#
#   IdleCpu.sh <build folder> [seconds, default 10] [limit, default 0.1]
#
# A measurement, not a test of the suite: the share depends on the machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../TestNeed.sh"
test_need xvfb-run

if [ "${1:-}" != --inner ]; then
  build=$(cd "$1" && pwd)
  seconds=${2:-10}
  limit=${3:-0.1}
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  mkdir -m 700 "$home/run"
  export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data" XDG_CONFIG_DIRS="$home/none" \
    HM_LOG_STDERR=1 ALSOFT_DRIVERS=null
  export HM_REALM_FILE_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
  export HM_REALM_GAME_ADDR="127.$((RANDOM % 200 + 20)).$((RANDOM % 250 + 1)).$((RANDOM % 250 + 1))"
  exec xvfb-run -a -n $((100 + $$ % 5000)) -s "-screen 0 1280x720x24" \
    bash "$0" --inner "$build" "$seconds" "$limit" "$home"
fi

shift
build=$1 seconds=$2 limit=$3 home=$4
bash "$here/LocalRealm.sh" "$build" "$home/realm" >"$home/realm.out" 2>"$home/realm.err" &
pid=$!
trap 'kill -TERM $pid 2>/dev/null || true; wait $pid 2>/dev/null || true' EXIT

await() {
  local deadline=$((SECONDS + 120))
  until grep -qE -- "$1" "$home/realm.err" 2>/dev/null; do
    kill -0 $pid 2>/dev/null || { echo "IdleCpu: the client ended before \"$1\""; tail -n 20 "$home/realm.err"; exit 1; }
    [ $SECONDS -lt $deadline ] || { echo "IdleCpu: no \"$1\" within 120 s"; exit 1; }
    sleep 0.2
  done
}
await "Login: the login screen is placed"
# The pointer rests over the window, as a player's would.
xdotool mousemove 1000 150 2>/dev/null || true
await "Ui: idle, drawing at"
client=$(pgrep -P $pid -x Hm | head -n 1)
[ -n "$client" ] || { echo "IdleCpu: no client process"; exit 1; }
ticks() { awk '{ print $14 + $15 }' "/proc/$client/stat"; }
hz=$(getconf CLK_TCK)
sleep 1
start=$(ticks) t0=$(date +%s.%N)
sleep "$seconds"
end=$(ticks) t1=$(date +%s.%N)
share=$(awk -v a="$start" -v b="$end" -v hz="$hz" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.3f", (b - a) / hz / (t1 - t0) }')
echo "IdleCpu: the idle login screen takes $share of a core (limit $limit)"
awk -v s="$share" -v l="$limit" 'BEGIN { exit !(s <= l) }'
