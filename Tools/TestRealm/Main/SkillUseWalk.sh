#!/usr/bin/env bash
# The heads-up skill bar and weapon bar in a game map as a player meets
# them, under a virtual X display: the run command's local realm with its
# skill scene in play maps entered as game maps and without its offers
# (-skilluse: the character enters with its learned skills, skill 1 on
# hotkey 1; a skill used from the bar ends its use at once and recharges,
# skill 1 without end), the login from the response file's account, Mira
# Ashgrove played. Skill 1's slot is pictured ready; key 1 uses the skill,
# which the realm leaves recharging without end: the slot's full sweep holds
# still and is pictured. The key of
# weapon set 2 (Home, action 130) asks the realm for set 2, whose answer
# makes it current, and its tile grows; the weapon bar is pictured. The steps
# are awaited by the client's log lines (the step engine and the table's
# form: WalkEngine.sh); the pictures are against TestData/SkillUseWalk/.
#
#   SkillUseWalk.sh <build folder> <shots folder>
#
# After the steps the walk checks the realm's log: the skill use and the
# weapon set request reached it as the client sends them; and the client's:
# no error was logged and no error box came up.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/WalkEngine.sh"
walk_need

walk_steps() {
  cat <<'STEPS'
login    |                      | Login: the login screen is placed  | nopicture
select   | click 640 288; login | Character select: the select screen shows; Character select: places logged | nopicture
play     | key Return           | Ui: the loading screen shows for map 0 | nopicture
world    |                      | Map: loaded map 0x2000; Game view: created; Loading: the loading screen has faded out; Camera: following agent 100; Skill bar: hotkey 0 of agent 100 holds skill 1 | nopicture
ready    |                      |                                    | crop=52x52+352+632
used     | key 1                | Skill bar: hotkey 1 used [(]0[)]; Skill bar: hotkey 0 of agent 100 recharges for inf s | crop=52x52+352+632
set2     | key Home             | Weapon bar: set 1 is current | crop=60x56+278+634
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25 -skilluse"
  walk_outer "$1" "$2" 1280x720 skilluse || exit $?
  shots=$(cd "$2" && pwd)
  status=0
  for line in "TestGame: skill 1 copy 0 used on agent [0-9]+ [(]call 0[)]" "TestGame: weapon set 1$"; do
    if ! grep -qE "$line" "$shots/realm.log"; then
      echo "SkillUseWalk: the realm did not log \"$line\"" >&2
      status=1
    fi
  done
  if grep -qE "TestGame: a (use of skill|weapon set request).* refused" "$shots/realm.log"; then
    echo "SkillUseWalk: the realm refused a request" >&2
    status=1
  fi
  errors=$(grep "^Error:" "$shots/client.log" || true)
  if [ -n "$errors" ]; then
    printf '%s\n' "$errors" | head -n 10
    echo "SkillUseWalk: the client logged errors" >&2
    status=1
  fi
  if grep -E "Ui: error box for code" "$shots/client.log"; then
    echo "SkillUseWalk: an error box came up" >&2
    status=1
  fi
  exit $status
fi

walk_inner_start "$2" "$3" "$4" "$here/TestData/SkillUseWalk"
walk_run skilluse
walk_stop_client
exit 0
