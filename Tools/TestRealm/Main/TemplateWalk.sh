#!/usr/bin/env bash
# A skill template saved and found again as a player does it, under a
# virtual X display: the run command's local realm with its world script
# and the character's build (-build: its professions), the login from the
# response file's account, Mira Ashgrove played; the deck builder opens
# from the start menu, its template button's menu offers Save, the save
# dialog takes the name "walk\set 1" and saves the character's build; the
# same menu's Manage opens the template manager, which shows the new folder
# "walk" and, opened, the template "set 1". Each step is pictured against
# TestData/WorldWalk/templates/<step>.png (the step engine and the table's
# form: WalkEngine.sh).
#
#   TemplateWalk.sh <build folder> <shots folder>
#
# After the steps the walk checks that the file is in the client's documents
# folder, Hollowmere/Templates/Skills/walk/set 1.txt, holding one line of a
# template code, and that no error box came up.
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
deck     | click StartButton; await Start menu: place StartItem2; click StartItem2 | Window: DeckBuilder opened; Templates: place StorageMenu |
menu     | click StorageMenu    | Templates: place MenuSave; Templates: places logged |
savedlg  | click MenuSave       | Window: TempltSaveSkill opened; Templates: place SaveButton |
saved    | click SaveName; type walk\set 1; click SaveButton | Templates: skill template "walk\\set 1" saved |
manage   | click StorageMenu; await Templates: place MenuManage; click MenuManage | Window: TempltManage opened; Templates: place Row1 |
listed   | click Row1; await Templates: place ManageOpen; click ManageOpen | Templates: place Row2 |
STEPS
}

if [ "${1:-}" != --inner ]; then
  export HM_UI_CALENDAR_SECONDS=1767614400 HM_UI_BORDER_PHASE=0
  export HM_REALM_LOGIN_SCREEN=1 HM_REALM_LOGIN=tester@realm.test
  # The licence is accepted already: the login leads straight to select.
  # The character enters with its professions, which a skill template holds.
  export HM_REALM_OPTIONS="-eulaversion=25 -build"
  walk_outer "$1" "$2" 1280x720 templates || exit $?
  log=$(cd "$2" && pwd)/client.log
  status=0
  # (The realm's run command gives the client its documents folder.)
  saved="$HOME/realm/Documents/Hollowmere/Templates/Skills/walk/set 1.txt"
  if [ ! -f "$saved" ]; then
    echo "TemplateWalk: no file $saved" >&2
    status=1
  elif [ "$(wc -l <"$saved")" -gt 1 ] || ! grep -qE '^[A-Za-z0-9+/]+=*$' "$saved"; then
    echo "TemplateWalk: $saved holds no template code:" >&2
    head -c 200 "$saved" >&2
    status=1
  fi
  if grep -E "Ui: error box for code" "$log"; then
    echo "TemplateWalk: an error box came up" >&2
    status=1
  fi
  exit $status
fi

walk_inner_start "$2" "$3" "$4" "$here/TestData/WorldWalk/templates"
walk_run templates
walk_stop_client
exit 0
