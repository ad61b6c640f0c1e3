#!/usr/bin/env bash
# The help guide and the vote as a player meets them, under a virtual X
# display: the run command's local realm with its vote scene (-votescene:
# the play maps are game maps, and a chat line of the player brings the
# realm's request to vote against the second player, Bram), the login from
# the response file's account, Mira Ashgrove played. The help guide opens
# by its key (H), a search is typed into its box, the warning before the
# web page opens is pictured and declined (Escape), and H closes the guide
# (after a click on the sky takes the keyboard from its search box). Then
# a chat line brings the vote window, the window's second reason is chosen
# and the vote cast (the step engine and the table's form: WalkEngine.sh).
# The vote's steps are awaited by the client's log lines, not pictured: the
# chat line behind the window fades while a picture would settle.
#
#   SmallDialogWalk.sh <build folder> <shots folder>
#
# After the steps the walk checks the realm's log: the vote reached the
# realm with Bram's name and the chosen reason (the second button is reason
# 1); and the client's: no error box came up.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

walk_steps() {
  cat <<'STEPS'
login    |                      | Login: the login screen is placed  | nopicture
select   | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play     | key Return           | Ui: the loading screen shows for map 0 | nopicture
world    |                      | Map: loaded map 0x2000; Game view: created; Loading: the loading screen has faded out | nopicture
guide    | key h                | Window: HelpGuide opened; HelpGuide: places logged | nopicture
search   | click SearchBox; type ferry times; key Return | HelpGuide: search opens .*search=ferry\+times; Ui: web page warning for .*search=ferry\+times |
declined | key Escape           | Ui: web page declined: .*search=ferry\+times | nopicture
unguided | click 640 120; key h | Window: HelpGuide closed | nopicture
vote     | key Return; await Chat: the edit line takes the keyboard; type Bram stands idle; key Return | Chat: sent a line on tab 0; Vote: window opened for Bram \(leech 1\); Vote: places logged | nopicture
voted    | click Reason1; click Vote | Vote: reason 1 sent against Bram | nopicture
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25 -votescene"
  walk_outer "$1" "$2" 1280x720 dialogs || exit $?
  shots=$(cd "$2" && pwd)
  status=0
  if ! grep -q "TestGame: vote against Bram for reason 1" "$shots/realm.log"; then
    echo "SmallDialogWalk: the realm did not record the vote against Bram for reason 1" >&2
    status=1
  fi
  if grep -E "Ui: error box for code" "$shots/client.log"; then
    echo "SmallDialogWalk: an error box came up" >&2
    status=1
  fi
  exit $status
fi

walk_inner_start "$2" "$3" "$4" "$here/TestData/WorldWalk/dialogs"
walk_run dialogs
walk_stop_client
exit 0
