#!/usr/bin/env bash
# The realm's competitive map as a competitive player meets it, under a
# virtual X display: the run command's local realm with its competitive map
# (-competitive: an outpost where a competitive character with unlocked
# upgrades sees the match's score lines, whose timers run, and a score
# history of two teams; the account's keys J and ; bound to the score chart
# and the competitive item window, which makes items only in an outpost),
# the login from the response file's account,
# Mira Ashgrove played. The score boxes count down; the chart's key (action
# 189) opens and closes the score chart; the competitive item window's key
# (action 218) opens it, a base item is chosen, the equip box checked and
# the item made; the inventory's key then opens the inventory, whose main
# hand shows the new item. The steps are awaited by the client's log lines,
# not pictured (the step engine and the table's form: WalkEngine.sh).
#
#   CompetitiveWalk.sh <build folder> <shots folder>
#
# After the steps the walk checks the client's log: box 0's countdown fell
# (the ticking step waits for a second value),
# and no error box came up; and the realm's: the item
# was made of the chosen base item and equipped in the main hand.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

# The base item chosen on the window's first tab for the character's
# profession (an entry the list shows without scrolling).
base=${HM_WALK_PVP_BASE:-193}

walk_steps() {
  cat <<STEPS
login    |                      | Login: the login screen is placed  | nopicture
select   | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play     | key Return           | Ui: the loading screen shows for map 0 | nopicture
world    |                      | Map: loaded map 0x2000; Game view: created; Loading: the loading screen has faded out | nopicture
boxes    |                      | Score box 0 counts down from [0-9]+ s; Score box 1 counts down from [0-9]+ s; Score box 0: [0-9]+ s left | nopicture
ticking  | await Score box 0: [0-9]+ s left |                    | nopicture
chart    | key j                | Window: ScoreChart opened | nopicture
unchart  | key j                | Window: ScoreChart closed | nopicture
items    | key semicolon        | Window: PvpItemCreate opened; PvpItem: place Base$base [0-9]+ [0-9]+ | nopicture
chosen   | click Base$base      | PvpItemList: entry $base chosen; PvpItem: place Equip [0-9]+ [0-9]+ | nopicture
made     | click Equip; click Create | PvpItem: base item $base with [0-9] upgrades, colour [0-9]+ asked for, slot 0 | nopicture
unitems  | key semicolon        | Window: PvpItemCreate closed | nopicture
bag      | key i                | Window: Inventory opened; Inventory: equipment slot 0 shows item 500 | nopicture
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test HM_WALK_PVP_BASE="$base"
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25 -competitive"
  walk_outer "$1" "$2" 1280x720 match || exit $?
  shots=$(cd "$2" && pwd)
  status=0
  # Box 0's countdown: from its start, at least two values, each below the
  # last (a loaded machine may skip a second).
  if ! awk '/Score box 0 counts down from [0-9]+ s$/ { last = $(NF-1); started = 1; n = 0; bad = 0 }
            /Score box 0: [0-9]+ s left$/ { s = $(NF-2); if (!started || s >= last) bad = 1; last = s; n++ }
            END { exit !(started && n >= 2 && !bad) }' "$shots/client.log"; then
    echo "CompetitiveWalk: score box 0 did not count down" >&2
    status=1
  fi
  if ! grep -qE "TestGame: competitive item 500 made of base item $base with [0-9] upgrades, dye [0-9]+, equipped in slot 0" \
    "$shots/realm.log"; then
    echo "CompetitiveWalk: the realm made no competitive item of base item $base in the main hand" >&2
    status=1
  fi
  if grep -E "Ui: error box for code" "$shots/client.log"; then
    echo "CompetitiveWalk: an error box came up" >&2
    status=1
  fi
  exit $status
fi

walk_inner_start "$2" "$3" "$4" "$here/TestData/WorldWalk/match"
walk_run match
walk_stop_client
exit 0
