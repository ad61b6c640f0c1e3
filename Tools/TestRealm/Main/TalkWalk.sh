#!/usr/bin/env bash
# Talking in the world walked as a player meets it, under a virtual X
# display: the run command's local realm with its outpost's world script
# (-worldscene, the wolf standing still ahead of the character: -wolfahead),
# the login from the response file's account, Mira Ashgrove played, the
# second player's party invitation in; the friends
# key (O, the friends list's action) opens the friends list, whose own
# status is not known yet, and a name typed into the online group's box is
# added: the realm's authentication server names the friend as typed, and
# the list shows him in the offline group until his status comes. The
# second player has asked to trade meanwhile (-tradeask): the prompt, his
# offer viewed, the player's empty offer submitted, and both accepting; the
# realm's trade partner completes the trade, and the chat names what came
# once the inventory the trade opened is put away. Each step is pictured
# against TestData/WorldWalk/talk/<step>.png (the step engine and the
# table's form: WalkEngine.sh).
#
#   TalkWalk.sh <build folder> <shots folder>
#
# After the steps the walk checks the client's log: the friend was listed,
# the trade completed, and no error box came up.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

# Where the online group's name box is in the friends list (1280 x 720).
friend_box_at="640 652"

walk_steps() {
  cat <<STEPS
login    |                      | Login: the login screen is placed  | nopicture
select   | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play     | key Return           | Ui: the loading screen shows for map 0 | nopicture
world    |                      | Map: loaded map 0x2000; Map: agents entered the map; Game view: created; Loading: the loading screen has faded out; Camera: following agent 100; Party window: opened; Party: places logged; Trade: window opened with; Trade: state 0, accept disabled; Trade: places logged | nopicture
friends  | key o                | Window: Friends opened; Friends: list opened |
added    | click $friend_box_at; type Bram Tallow; key Return | Friends: Bram Tallow listed in group 1 |
unfriends | key o               | Window: Friends closed | nopicture
trade-prompt |                  |                                |
trade-offer | click View        | Trade: state 1, accept disabled; Trade: places logged |
trade-submitted | click Modify  | Trade: state 2, accept enabled |
trade-done | click Accept; await Trade: completed; key i | Window: Inventory closed |
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25 -worldscene -wolfahead -tradeask"
  walk_outer "$1" "$2" 1280x720 talk || exit $?
  log=$(cd "$2" && pwd)/client.log
  status=0
  if ! grep -qF 'Friends: Bram Tallow listed in group 1' "$log"; then
    echo "TalkWalk: the friend typed was not listed" >&2
    status=1
  fi
  if ! grep -qF 'Trade: completed' "$log"; then
    echo "TalkWalk: the trade the second player asked for was not completed" >&2
    status=1
  fi
  if grep -E "Ui: error box for code" "$log"; then
    echo "TalkWalk: an error box came up" >&2
    status=1
  fi
  exit $status
fi

walk_inner_start "$2" "$3" "$4" "$here/TestData/WorldWalk/talk"
walk_run talk
walk_stop_client
exit 0
