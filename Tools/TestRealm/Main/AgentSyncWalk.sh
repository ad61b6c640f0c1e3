#!/usr/bin/env bash
# The agents kept in step with the realm, under a virtual X display: the run
# command's local realm with the outpost's world script (-worldscene), which
# with -agentbadsum sends the second player's agent checksum every second
# and, 14 s after the entry, once a wrong one, and with -agentpause 2000
# holds its agents' clock back for two seconds 8 s after the entry and then
# catches up. The login from the response file's account, Mira Ashgrove
# played; the client enters the outpost with its agents, and the walk ends
# once the client has found the wrong checksum (the step engine and the
# table's form: WalkEngine.sh). Nothing is pictured.
#
#   AgentSyncWalk.sh <build folder> <shots folder>
#
# After the steps the walk checks both logs: the client found exactly one
# agent out of step (the good checksums of the thirteen seconds before agree
# with its synchronised world), and the realm heard the client's clock
# report a stall (0xc) once and its resumption (0xd) once around the pause.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

walk_steps() {
  cat <<'STEPS'
login   |                      | Login: the login screen is placed  | nopicture
select  | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play    | key Return           | Ui: the loading screen shows for map 0 | nopicture
world   |                      | Map: loaded map 0x2000; Map: agents entered the map; Game view: created; Loading: the loading screen has faded out | nopicture
badsum  |                      | Agent 101 position out of sync with server | nopicture
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25 -agentbadsum -agentpause 2000"
  walk_outer "$1" "$2" 1280x720 agents || exit $?
  shots=$(cd "$2" && pwd)
  status=0
  desyncs=$(grep -c "position out of sync with server" "$shots/client.log" || true)
  if [ "$desyncs" != 1 ]; then
    grep "position out of sync with server" "$shots/client.log" | head -n 5 || true
    echo "AgentSyncWalk: the client found $desyncs agents out of step, not exactly the one wrong checksum" >&2
    status=1
  fi
  # The realm counts the reports from its clock's pause to a moment after
  # (the client may report a stall of its own while it loads the map).
  around() { grep -o "agent clock $1 ([0-9]* around the pause)" "$shots/realm.log" | tail -n 1 | tr -dc 0-9; }
  stalled=$(around stalled)
  resumed=$(around resumed)
  if [ "$stalled" != 1 ] || [ "$resumed" != 1 ]; then
    echo "AgentSyncWalk: the realm heard $stalled stalls (0xc) and $resumed resumptions (0xd), not one each" >&2
    status=1
  fi
  if grep -E "Agent: .*(refused|dropped)" "$shots/client.log"; then
    echo "AgentSyncWalk: the client refused agent messages of the realm" >&2
    status=1
  fi
  exit $status
fi

walk_inner_start "$2" "$3" "$4" "$here/TestData/AgentSyncWalk"
walk_run agents
walk_stop_client
exit 0
