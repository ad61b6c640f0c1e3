#!/usr/bin/env bash
# The pointer over agents in the world, under a virtual X display: the run
# command's local realm with the outpost's world script, whose wolf stays
# at its den (-wolfstill) so that every run pictures it in one place,
# entered as a game map (-gamemap), where the realm places the party's
# command flag ahead of the spawn point a second after the entry
# (-partyflag). The login from the response file's account, Mira Ashgrove
# played; once the compass has stood the flag on the ground the world is
# pictured against TestData/AgentViewWalk/world.png, then the pointer held
# over the second player makes him the hovered agent, whose view shows his
# ring on the ground and his label, a name tag at his feet (the step engine
# and the table's form: WalkEngine.sh), pictured against hover.png as a
# fleeting step: under the pointer the view never comes to rest.
# Then Tab makes the nearest foe, the wolf, the target (the player and Bram
# are of one team, no foes), and Escape clears it; the realm must have
# heard both (0xC1 {200, 0}, then {0, 0}).
#
#   AgentViewWalk.sh <build folder> <shots folder>
#
# After the steps the walk checks that the client logged no error.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

walk_steps() {
  cat <<'STEPS'
login   |                      | Login: the login screen is placed  | nopicture
select  | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play    | key Return           | Ui: the loading screen shows for map 0 | nopicture
world   |                      | Map: loaded map 0x2000; Map: agents entered the map; Game view: created; Loading: the loading screen has faded out; Camera: following agent 100; Party window: opened; AgentView: flag 0 stands at | fleeting
hover   | hover 834 360        | AgentView: pointer over 101; AgentView: ring of 101 shown [(]pointer[)]; AgentView: label of 101 [a-z]+ [(][0-9]+ words, under the pointer[)]; AtName: the tag of 101 made | fleeting
target  | key Tab              | AgentView: target 200 shown; AgentView: next target of 0x2008: 200 | nopicture
untarget | key Escape          | AgentView: target 0 shown | nopicture
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25 -gamemap -wolfstill -partyflag"
  walk_outer "$1" "$2" 1280x720 views || exit $?
  shots=$(cd "$2" && pwd)
  status=0
  errors=$(grep "^Error:" "$shots/client.log" || true)
  if [ -n "$errors" ]; then
    printf '%s\n' "$errors" | head -n 10
    echo "AgentViewWalk: the client logged errors" >&2
    status=1
  fi
  # The realm heard the wolf targeted, then the target cleared.
  targets=$(grep -o "TestGame: targets [0-9]* [0-9]*" "$shots/realm.log" | sed 's/TestGame: targets //' |
    tr '\n' ',' || true)
  case ",$targets" in
    *,"200 0",*"0 0",*) ;;
    *)
      echo "AgentViewWalk: the realm heard the targets '$targets', not 200 0 then 0 0" >&2
      status=1
      ;;
  esac
  exit $status
fi

walk_inner_start "$2" "$3" "$4" "$here/TestData/AgentViewWalk"
walk_run views
walk_stop_client
exit 0
