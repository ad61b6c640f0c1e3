#!/usr/bin/env bash
# A talk with a villager in the outpost as a player has it, under a virtual
# X display: the run command's local realm with its talking villager
# (-npctalk: Wenna Flaxmoor stands ahead of the spawn point), the login from
# the response file's account, Mira Ashgrove played. A click on the villager
# makes her the target; the interact key (Space) asks the realm to talk
# with her, and her greeting opens the dialogue window with the text's
# three choices (pictured). The first choice is answered; the realm's
# second page replaces the window (pictured), and its only choice, which
# closes without an answer, closes it. The steps are awaited by the
# client's log lines (the step engine and the table's form: WalkEngine.sh);
# the pictures are against TestData/NpcWalk/.
#
#   NpcWalk.sh <build folder> <shots folder>
#
# After the steps the walk checks the realm's log: the interaction and the
# answer reached it as the client sends them, the interaction once (the
# click only targets her), and nothing else was answered; and the client's: no error was logged and no error box came up.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

walk_steps() {
  cat <<'STEPS'
login    |                      | Login: the login screen is placed  | nopicture
select   | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play     | key Return           | Ui: the loading screen shows for map 0 | nopicture
world    |                      | Map: loaded map 0x2000; Game view: created; Loading: the loading screen has faded out; Camera: following agent 100 | nopicture
target   | click 640 320        | AgentView: target 310 shown | nopicture
greeting | key space            | Window: NPCInteract opened; Npc: dialogue of agent 310 opened; Npc: place Choice3 | crop=490x190+0+530
answered | click Choice1        | Window: NPCInteract opened; Npc: dialogue of agent 310 opened; Npc: place Choice1 | crop=490x190+0+530
closed   | click Choice1        | Window: NPCInteract closed | nopicture
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25 -npctalk"
  walk_outer "$1" "$2" 1280x720 npctalk || exit $?
  shots=$(cd "$2" && pwd)
  status=0
  for line in "TestGame: npc 310 greets the player" "TestGame: npc answer 3 shows the second page"; do
    if ! grep -qE "$line" "$shots/realm.log"; then
      echo "NpcWalk: the realm did not log \"$line\"" >&2
      status=1
    fi
  done
  # The click only made her the target: the interact key talked, once.
  greetings=$(grep -c "^TestGame: npc 310 greets the player" "$shots/realm.log" || true)
  if [ "$greetings" != 1 ]; then
    echo "NpcWalk: the realm greeted the player $greetings times, not once" >&2
    status=1
  fi
  if grep -qE "TestGame: npc answer [0-9]+ leads nowhere" "$shots/realm.log"; then
    echo "NpcWalk: the realm had an answer it did not expect" >&2
    status=1
  fi
  errors=$(grep "^Error:" "$shots/client.log" || true)
  if [ -n "$errors" ]; then
    printf '%s\n' "$errors" | head -n 10
    echo "NpcWalk: the client logged errors" >&2
    status=1
  fi
  if grep -E "Ui: error box for code" "$shots/client.log"; then
    echo "NpcWalk: an error box came up" >&2
    status=1
  fi
  exit $status
fi

walk_inner_start "$2" "$3" "$4" "$here/TestData/NpcWalk"
walk_run npctalk
walk_stop_client
exit 0
