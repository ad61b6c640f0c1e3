#!/usr/bin/env bash
# The guild window walked as a player meets it, under a virtual X display:
# the run command's local realm with the player's guild (-guild: a roster
# with officers and members online and offline, invitations and history),
# the login from the response file's account, Mira Ashgrove played; the
# guild key (G) opens the window on its roster, the status tab shows the
# message of the day, and the player, the guild's leader, edits it: the
# realm echoes the new message with its author and the tab shows it. Each
# step is pictured against TestData/WorldWalk/guild/<step>.png (the step
# engine and the table's form: WalkEngine.sh).
#
#   GuildWalk.sh <build folder> <shots folder>
#
# After the steps the walk checks the client's log: the new message went
# out and came back, and no error box came up.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

# Where the status tab, the message's edit button, the message and its OK
# button are in the window (1280 x 720).
status_at="441 176"
edit_at="738 324"
message_at="640 266"
submit_at="898 324"

walk_steps() {
  cat <<STEPS
login    |                      | Login: the login screen is placed  | nopicture
select   | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play     | key Return           | Ui: the loading screen shows for map 0 | nopicture
world    |                      | Map: loaded map 0x2000; Game view: created; Loading: the loading screen has faded out | nopicture
roster   | key g                | Window: Guild opened               |
status   | click $status_at     |                                    |
editing  | click $edit_at       |                                    |
edited   | click $message_at; key ctrl+a; type Ferry at noon, bring lanterns.; click $submit_at | Guild status: a message of the day sent: "Ferry at noon, bring lanterns."; Guild status: the message of the day "Ferry at noon, bring lanterns." by Mira Ashgrove |
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25 -guild"
  walk_outer "$1" "$2" 1280x720 guild || exit $?
  log=$(cd "$2" && pwd)/client.log
  status=0
  if ! grep -qF 'Guild status: the message of the day "Ferry at noon, bring lanterns." by Mira Ashgrove' "$log"; then
    echo "GuildWalk: the realm did not echo the new message of the day" >&2
    status=1
  fi
  if grep -E "Ui: error box for code" "$log"; then
    echo "GuildWalk: an error box came up" >&2
    status=1
  fi
  exit $status
fi

walk_inner_start "$2" "$3" "$4" "$here/TestData/WorldWalk/guild"
walk_run guild
walk_stop_client
exit 0
