#!/usr/bin/env bash
# The skill windows as a player meets them, under a virtual X display: the
# run command's local realm with its skill scene (-skillscene: the
# character enters with learned and unlocked skills, and the realm offers
# skills in turn), the login from the response file's account, Mira
# Ashgrove played. The capture after the wolf opens by itself; a skill the
# character lacks is chosen and captured. The trainer's placement follows;
# slot 3 is chosen and the skill equipped there. The tome follows; an elite
# skill is chosen and the tome used on it. Then the deck builder opens by
# its key (K) in the outpost, its list is sorted by cost (sort method 2)
# from the sort button's menu, a learned skill is dragged from its list
# onto the bar's hotkey 2, which the realm echoes, and the bar is pictured;
# the skill is dragged on from hotkey 2 to the empty hotkey 4, a move the
# realm echoes with its bar, and the bar is pictured again;
# the hero is chosen in the deck builder's party roster, and its list
# shows the hero's skills (the account's unlocked skills of its
# profession); the deck builder closes by its key. A click on the
# heads-up skill bar, which in the outpost stands for the deck builder,
# opens it again for the character, and the heads-up bar is
# pictured; the key closes it (the step engine
# and the table's form: WalkEngine.sh). The steps are awaited by the client's log lines;
# only the bar is pictured.
#
#   SkillWalk.sh <build folder> <shots folder>
#
# After the steps the walk checks the realm's log: the capture, the
# placement, the tome, the bar's hotkey and the move between hotkeys
# reached it with the chosen skills and slots; and the
# client's: no error box came up.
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
capture  |                      | Window: DlgSkillCapture opened; Skill capture: places logged | nopicture
captured | click Skill88; click Capture | Window: DlgSkillCapture closed | nopicture
place    |                      | Window: DlgSkillPlace opened; Skill placement: places logged | nopicture
placed   | click Slot3; click Equip | Window: DlgSkillPlace closed | nopicture
tome     |                      | Window: SkillTome opened; Skill tome: places logged | nopicture
tomed    | click Skill20; click Use | Window: SkillTome closed | nopicture
deck     | key k                | Window: DeckBuilder opened; Skill list: place SortMenu; Party roster: place Agent2000 | nopicture
sorted   | click SortMenu; await Skill list: place Sort2; click Sort2 | Skill list: grouped by sort method 2; Deck builder: places logged | nopicture
barred   | dragto 1 Skill54 Hotkey2 | Skill bar: hotkey 2 of agent 100 holds skill 54 | crop=330x50+105+234
moved    | dragto 1 Hotkey2 Hotkey4 | Skill bar: hotkey 4 of agent 100 holds skill 54 | crop=330x50+105+234
hero     | click Agent2000      | Deck builder: agent 2000 lists skills 5 46$ | nopicture
undeck   | key k                | Window: DeckBuilder closed | nopicture
hud      | click 372 660        | Window: DeckBuilder opened | crop=512x64+340+628
unhud    | key k                | Window: DeckBuilder closed | nopicture
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  export HM_REALM_OPTIONS="-eulaversion=25 -skillscene"
  walk_outer "$1" "$2" 1280x720 skills || exit $?
  shots=$(cd "$2" && pwd)
  status=0
  for line in "TestGame: skill 88 captured" "TestGame: skill 102 placed in slot 2" \
    "TestGame: tome used on skill 20" "TestGame: skill 54 copy 0 set in slot 2" \
    "TestGame: hotkeys 2 and 4 swapped"; do
    if ! grep -q "$line" "$shots/realm.log"; then
      echo "SkillWalk: the realm did not log \"$line\"" >&2
      status=1
    fi
  done
  if grep -E "Ui: error box for code" "$shots/client.log"; then
    echo "SkillWalk: an error box came up" >&2
    status=1
  fi
  exit $status
fi

walk_inner_start "$2" "$3" "$4" "$here/TestData/WorldWalk/skills"
walk_run skills
walk_stop_client
exit 0
