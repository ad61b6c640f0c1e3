#!/usr/bin/env bash
# The world's notices as a player meets them, under a virtual X display: the
# run command's local realm with its notice scene (-noticescene: the
# outpost's world script, which two seconds after the character enters
# sends a blurb of a heading and two lines and a hint of 20 s), the login
# from the response file's account, Mira Ashgrove played; the blurb panel
# shows its three lines and the hint its turn, as the client logs them (the
# step engine and the table's form: WalkEngine.sh). The notices step is
# pictured (the blurb's heading above its lines, the hint at the right): it
# is fleeting, since the notices show only for their reading time (the hint
# 21.5 s, the blurb 22 s), less than a picture that must hold still over
# four captures can take to settle on a busy machine.
#
#   NoticeWalk.sh <build folder> <shots folder>
#
# After the steps the walk checks the client's log: no error box came up.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

walk_steps() {
  cat <<'STEPS'
login   |                      | Login: the login screen is placed  | nopicture
select  | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play    | key Return           | Ui: the loading screen shows for map 0 | nopicture
notices |                      | Map: loaded map 0x2000; Game view: created; Blurb: shown with 3 lines; Hint 31 shown | fleeting
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25 -noticescene"
  walk_outer "$1" "$2" 1280x720 notices || exit $?
  log=$(cd "$2" && pwd)/client.log
  status=0
  if grep -E "Ui: error box for code" "$log"; then
    echo "NoticeWalk: an error box came up" >&2
    status=1
  fi
  exit $status
fi

walk_inner_start "$2" "$3" "$4" "$here/TestData/WorldWalk/notices"
walk_run notices
walk_stop_client
exit 0
