#!/usr/bin/env bash
# Watching a match from the realm's competitive map as a player does, under
# a virtual X display: the run command's local realm with its competitive
# map (-competitive: five games to observe in three categories, watched on
# the realm's second instance), the login from the response file's account,
# Mira Ashgrove played. The observer browser's key (action 194, Y) opens the
# browser, which asks for the games and lists them; a double click on a game
# asks to observe it, and the client goes to the second instance and enters
# its map in observer mode. The steps are awaited by the client's log lines,
# not pictured (the step engine and the table's form: WalkEngine.sh).
#
#   CompetitiveWatchWalk.sh <build folder> <shots folder>
#
# After the steps the walk checks the realm's log: the observe list was
# asked for and game 73 observed; and the client's: no error box came up.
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
browser  | key y                | Window: ObserveSelect opened; ObserveSelect: place Game73 [0-9]+ [0-9]+ | nopicture
observe  | doubleclick Game73   | ObserveSelect: observing game 73 asked for; Map: loaded map 0x2001; Game view: created \(observing\); Loading: the loading screen has faded out | nopicture
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25 -competitive"
  walk_outer "$1" "$2" 1280x720 watch || exit $?
  shots=$(cd "$2" && pwd)
  status=0
  for line in "TestGame: the observe list of 5 games is sent" "TestGame: observe game 73"; do
    if ! grep -qF "$line" "$shots/realm.log"; then
      echo "CompetitiveWatchWalk: the realm did not log \"$line\"" >&2
      status=1
    fi
  done
  if grep -E "Ui: error box for code" "$shots/client.log"; then
    echo "CompetitiveWatchWalk: an error box came up" >&2
    status=1
  fi
  exit $status
fi

walk_inner_start "$2" "$3" "$4" "$here/TestData/WorldWalk/watch"
walk_run watch
walk_stop_client
exit 0
